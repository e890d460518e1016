// For the page's tests (PageAutomation.h): Module.quartetPoint(name, index) is where a person would
// touch the game's element, in the page's CSS pixels as [x, y], or null while it is not shown.
// The program gives the canvas's pixels, y down from its top left.
(function () {
  'use strict';
  var ELEMENTS = {'row-play': 0, 'start-tile': 1, 'decline-revive': 2, 'result-replay': 3, 'my-songs-tab': 4, 'add-song': 5,
    'my-song-play': 6, 'search-field': 7};
  Module.quartetPoint = function (name, index) {
    if (!(name in ELEMENTS)) throw new Error('quartetPoint: no element named ' + name);
    var x = Module._quartet_point_x(ELEMENTS[name], index | 0);
    var y = Module._quartet_point_y(ELEMENTS[name], index | 0);
    if (isNaN(x) || isNaN(y)) return null;
    var canvas = Module.canvas;
    var box = canvas.getBoundingClientRect();
    return [box.left + x * box.width / canvas.width, box.top + y * box.height / canvas.height];
  };
})();
