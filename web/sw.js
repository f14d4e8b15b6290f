// The page's service worker: every file of one build kept in a cache named after the build's content
// hash, so the game opens and plays without a network after one visit. A new build (a new hash, so a
// new sw.js) fills its own cache on install and drops the old ones once it takes over. scripts/web
// fills in the version and the file list.
var VERSION = '@VERSION@';
var CACHE = 'trail-arena-' + VERSION;
var FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('trail-arena-') === 0 && name !== CACHE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    // The page's own request goes out while the worker starts, not after.
    return self.registration.navigationPreload ? self.registration.navigationPreload.enable() : null;
  }).then(function () {
    return self.clients.claim();
  }));
});

// The page itself from the network when there is one (so a new build shows at once), else from the
// cache; every other file from the cache first: their names carry their content's hash.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(Promise.resolve(event.preloadResponse).then(function (preloaded) {
      return preloaded || fetch(request);
    }).catch(function () {
      return caches.open(CACHE).then(function (cache) {
        return cache.match('./');
      });
    }));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
