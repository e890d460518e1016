// Registers quartet's service worker (service-worker.js), which keeps the game for playing with no
// network. It registers once the game has drawn its first frame (the page's "quartet-started"
// event), so keeping the game, its music above all, never slows its first start. Browsers register
// workers only for secure pages (HTTPS, or this machine's own address): elsewhere the game plays as
// long as the network is there.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator)) return;
  function register() {
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.warn('quartet: the game cannot be kept for playing offline: ' + error);
    });
  }
  if (window.quartetStarted) register();
  else window.addEventListener('quartet-started', register, {once: true});
})();
