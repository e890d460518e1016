// Registers quartet's service worker (service-worker.js), which keeps the game for playing with no
// network. It registers once the page has loaded, so keeping the game never slows its first start.
// Browsers register workers only for secure pages (HTTPS, or this machine's own address): elsewhere
// the game plays as long as the network is there.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator)) return;
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.warn('quartet: the game cannot be kept for playing offline: ' + error);
    });
  });
})();
