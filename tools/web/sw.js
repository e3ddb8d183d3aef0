// The offline cache: every file of the game is kept the first time it passes, and served from
// the cache from then on, so the game starts without a network once it has been loaded.
// package.py stamps the version below from the files' contents: a new build gets a new cache
// and the old one is dropped.
'use strict';
var CACHE = 'kadiro-@VERSION@';
var SHELL = @SHELL@;

self.addEventListener('install', function (event) {
  // Only the page itself here; the program and its assets are kept as the page fetches them.
  event.waitUntil(caches.open(CACHE).then(function (c) { return c.addAll(SHELL); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('kadiro-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(req, { ignoreSearch: true }).then(function (hit) {
      if (hit) return hit;
      return fetch(req).then(function (resp) {
        if (resp.ok && resp.status === 200) cache.put(req, resp.clone());
        return resp;
      });
    });
  }));
});
