// Keeps the game's files so the page starts without a network once it has
// been loaded. Answers from the cache at once and refreshes the cached copy
// in the background, so a new build shows on the visit after it is served.
'use strict';
const CACHE = 'quizduel-v3';
// (The page's own scripts are inside index.html; icon-192.png is its tab's
// icon.)
const FILES = ['./', 'index.html', 'quizduel.js', 'quizduel.wasm',
               'manifest.webmanifest', 'icon.svg', 'icon-192.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((k) => k !== CACHE)
                                                      .map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The development page's content polls want the server's copy, never a kept one.
  if (request.cache === 'no-store') return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const cached = await cache.match(request, { ignoreSearch: true });
    const fresh = fetch(request).then((response) => {
      if (response.ok) cache.put(request, response.clone());
      return response;
    });
    if (cached) {
      fresh.catch(() => {});  // offline: the cached copy is all there is
      return cached;
    }
    return fresh;
  }));
});
