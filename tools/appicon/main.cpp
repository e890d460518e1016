// quartet-appicon: paints the game's icon into an icon theme folder, one PNG file per size, or the
// icons of the browser build's web app manifest into one folder.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/storage/Files.h"
#include "tools/appicon/AppIcon.h"
#include "tools/demosongs/PngWriter.h"

namespace {

// Copies the painted pixels into an image of its own, so the bitmap can be a temporary, as it is
// in writeIcon.
quartet::demosongs::RgbaImage toImage(const quartet::sdl::Bitmap& bitmap) {
    quartet::demosongs::RgbaImage image{bitmap.width(), bitmap.height(), {}};
    // The pitch is the length of one row, so pitch times height spans the whole bitmap; the cast
    // makes the product a std::size_t before it can overflow an int.
    image.pixels.assign(bitmap.data(), bitmap.data() + static_cast<std::size_t>(bitmap.pitch()) * bitmap.height());
    return image;
}

// Paints the icon at one size into its file, making the file's folder as needed.
quartet::engine::Result<void> writeIcon(const std::filesystem::path& file, int size) {
    // Encoding comes first, so a failure here returns before any folder or file is touched.
    const auto png = quartet::demosongs::PngWriter::encode(toImage(quartet::appicon::AppIcon::paint(size)));
    if (!png) return png.error();
    std::error_code error;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error, so repeated runs work.
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return quartet::engine::Error{"cannot make the folder " + file.parent_path().string() + ": " + error.message()};
    return quartet::engine::replaceTextFile(file, *png);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"quartet-appicon: paints the game's icon at every size of the hicolor icon theme, or of a web app manifest"};
    std::filesystem::path folder;
    std::string name;
    bool web = false;
    app.add_option("THEMEDIR", folder, "icon theme folder to write <size>x<size>/apps/NAME.png into (with --web: NAME-<size>.png)")
        ->required();
    app.add_option("NAME", name, "the icon's name, without extension")->required();
    app.add_flag("--web", web, "paint the sizes a web app manifest names (192 and 512) as THEMEDIR/NAME-<size>.png");
    // Returns from main on --help or bad arguments; past this point both required values are set.
    CLI11_PARSE(app, argc, argv);

    using quartet::appicon::AppIcon;
    // The two arrays differ in length and so in type; copying each to a vector gives the
    // conditional one common type.
    const std::vector<int> sizes = web ? std::vector<int>(AppIcon::WEB_SIZES.begin(), AppIcon::WEB_SIZES.end())
                                       : std::vector<int>(AppIcon::SIZES.begin(), AppIcon::SIZES.end());
    for (const int size : sizes) {
        const std::string side = std::to_string(size);
        // For NAME "quartet", size 48 goes to THEMEDIR/48x48/apps/quartet.png, and with --web size
        // 192 goes to THEMEDIR/quartet-192.png.
        const std::filesystem::path file =
            web ? folder / (name + "-" + side + ".png") : folder / (side + "x" + side) / "apps" / (name + ".png");
        // The first failure ends the run with exit code 1; icons already written stay in place.
        if (const auto written = writeIcon(file, size); !written) {
            std::cerr << "quartet-appicon: " << written.error().message << '\n';
            return 1;
        }
    }
    return 0;
}
