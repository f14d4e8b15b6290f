#pragma once
// The browser's side of the data directory: the page mounts it on IndexedDB and loads it before the
// game starts; writes land in memory until a sync copies them back.
namespace engine {

// Where the page mounts the IndexedDB-backed data directory.
inline constexpr const char* kBrowserDataDirectory = "/data/";

// Asks for the data directory to be copied to IndexedDB. Requests made while a copy runs are joined
// into one more copy after it; the page's console shows "prefs synced" when a copy completes.
void RequestBrowserSync();

} // namespace engine
