#include "backends/web/FilePicker.h"

#include <emscripten.h>

#include "engine/core/Engine.h"

// Called by the page once a chosen file is in the page's memory.
extern "C" EMSCRIPTEN_KEEPALIVE void quartet_file_picked(const char* path) {
    if (quartet::engine::Engine::exists()) quartet::engine::Engine::current().input().fileDropped(path);
}

namespace quartet::web {

namespace {

// The file's own name is kept (its title when it carries no comments); a slash could climb out of the folder.
// clang-format off
EM_JS(int, pagePickFile, (const char* typesText, const char* folderText), {
    if (typeof document === 'undefined' || !document.body) return 0;
    const folder = UTF8ToString(folderText);
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = UTF8ToString(typesText);
    input.style.display = 'none';
    input.addEventListener('change', function() {
        const file = input.files && input.files[0];
        input.remove();
        if (!file) return;
        file.arrayBuffer().then(function(buffer) {
            FS.mkdirTree(folder);
            const path = folder + '/' + (file.name.split('/').join('_') || 'song.ogg');
            FS.writeFile(path, new Uint8Array(buffer));
            const size = lengthBytesUTF8(path) + 1;
            const at = _malloc(size);
            stringToUTF8(path, at, size);
            _quartet_file_picked(at);
            _free(at);
        }).catch(function(error) { console.warn('quartet: the chosen file cannot be read: ' + error); });
    });
    document.body.appendChild(input);
    input.click();
    return 1;
});
// clang-format on

}  // namespace

bool FilePicker::open(const std::string& types) { return pagePickFile(types.c_str(), FOLDER) != 0; }

}  // namespace quartet::web
