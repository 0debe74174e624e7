// Keeps the page's files for play without a network. scripts/web.sh fills in FILES: every file
// the page loads, by its name, with the SHA-256 of its content. Each build is kept whole in a
// cache of its own named by those hashes: one is put in use only once every file of it came
// with the right content, and the page is served from one cache only, so old and new files are
// never mixed. The page's own files are read from the cache first, the network after.
// A new build takes over once it is kept whole, with tabs of the old one open: those have
// loaded the game's files already (one still loading them loads again, page.js), and the next
// load of any of them is the new build's.
'use strict';
const FILES = {/* FILES */};
const KEPT = 'pimbrook-/* VERSION */';  // the hash of the list above

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

async function keepFile(cache, name, hash) {
  // Asked past any HTTP cache: the bytes must be this build's.
  const response = await fetch(new URL(name, self.registration.scope), { cache: 'no-store' });
  if (!response.ok) throw new Error(name + ': ' + response.status);
  const bytes = await response.clone().arrayBuffer();
  if ((await sha256(bytes)) !== hash) throw new Error(name + ' is not the one of this build');
  await cache.put(new URL(name, self.registration.scope), response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(KEPT);
    try {
      await Promise.all(Object.entries(FILES).map(([name, hash]) => keepFile(cache, name, hash)));
    } catch (e) {
      await caches.delete(KEPT);  // half a build is no build: the one in use stays
      throw e;
    }
    await self.skipWaiting();  // not waiting for every tab of the old build to be closed
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith('pimbrook-') && name !== KEPT) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (event.request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (name === '') name = 'index.html';
  if (!(name in FILES)) return;
  event.respondWith((async () => {
    const cache = await caches.open(KEPT);
    const kept = await cache.match(new URL(name, scope));
    return kept || fetch(event.request);
  })());
});
