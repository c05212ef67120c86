// Runs inside the module after its set-up, while the program's WebAssembly
// is still compiling: the data folder lives in the browser's IndexedDB
// storage, and restoring it here (not in preRun, which comes only once the
// WebAssembly is ready) lets the two waits overlap. The restore is a
// run dependency, so the program still starts only with the save file in
// place, before the game loads it. Module.persistData writes the folder back;
// the page calls it whenever a frame changed it.
FS.mkdir('/data');
FS.mount(IDBFS, {}, '/data');
addRunDependency('restore-data');
// The page opens the database while the program loads (Module.dataDatabase,
// a promise of it or of null); it is used when it is the one IDBFS would
// open, and closed otherwise, so that IDBFS can open and upgrade its own.
Promise.resolve(Module['dataDatabase']).then(function (db) {
  if (db && db.version === IDBFS.DB_VERSION && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME))
    IDBFS.dbs['/data'] = db;
  else if (db)
    db.close();
  FS.syncfs(true, function (error) {
    if (error) console.error('quizduel: stored progress could not be read: ' + error);
    removeRunDependency('restore-data');
  });
});

var persistBusy = false;
var persistAgain = false;
Module['persistData'] = function () {
  // One copy at a time; a change during a copy is copied again after it.
  if (persistBusy) {
    persistAgain = true;
    return;
  }
  persistBusy = true;
  FS.syncfs(false, function (error) {
    persistBusy = false;
    if (error) console.error('quizduel: progress could not be stored: ' + error);
    else if (Module['onPersisted']) Module['onPersisted']();
    if (persistAgain) {
      persistAgain = false;
      Module['persistData']();
    }
  });
};

// The save file as bytes, for taking it out of the browser (and the test).
Module['readDataFile'] = function (name) {
  try {
    return FS.readFile('/data/' + name);
  } catch (e) {
    return null;
  }
};
