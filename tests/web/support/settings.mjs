// What the build tells the browser tests through their environment (tests/CMakeLists.txt sets it).
//   QUARTET_WEB_SITE        the built site (build/web/site)
//   QUARTET_SONGDB          the quartet-songdb program, which serves it
//   QUARTET_DEMO_SONGS      the demo songs as a song maker's folder, for a song database
//   QUARTET_WEB_ARTIFACTS   where the tests leave their screenshots
//   QUARTET_WEB_PAGE        the page's sources (backends/web/page), and
//   QUARTET_SERVICE_WORKER_SCRIPT   the build's step that writes the service worker, to make a next build
//   CHROMIUM                the browser, when it is not `chromium` on the PATH
export function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the browser tests through ctest (./quartet test)`);
  return value;
}
