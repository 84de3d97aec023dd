// Keeps the page's files after the first visit, so that the magazine opens
// offline too. The build writes in its version and the files: a new build
// is a new worker, which fetches them again and drops the old copy.
const VERSION = '@ZORNA_VERSION@';
const FILES = [@ZORNA_FILES@];
const CACHE = 'zorna-' + VERSION;
const BASE = new URL('./', self.location).pathname;

self.addEventListener('install', (e) => {
  e.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('zorna-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The page's own files from the copy (the page at any query); everything
// else, a replayed script say, from the network.
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const url = new URL(e.request.url);
  if (url.origin !== self.location.origin || !url.pathname.startsWith(BASE)) return;
  const file = url.pathname.slice(BASE.length) || 'index.html';
  if (!FILES.includes(file)) return;
  e.respondWith(caches.open(CACHE).then((cache) => cache.match(file)).then((r) => r || fetch(e.request)));
});
