// Runs inside kadiro.js, before the program starts.

// The settings store lives under SDL's pref path, /libsdl in the browser. It is kept in
// IndexedDB: read back before main() runs, written after each save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('kadiro-settings');
  FS.syncfs(true, function (err) {
    if (err) console.warn('[Kadiro] The saved progress could not be read: ' + err);
    removeRunDependency('kadiro-settings');
  });
});

// One write to IndexedDB at a time; a save during a write is carried by one more write after it.
Module.kadiroSyncs = 0;
(function () {
  var busy = false, again = false;
  Module.kadiroPersist = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('[Kadiro] The progress could not be kept: ' + err);
      else Module.kadiroSyncs++;
      if (again) { again = false; Module.kadiroPersist(); }
    });
  };
})();
