// Runs inside the module before the program starts: the data folder lives
// in the browser's IndexedDB storage. It is restored before the game starts
// (so the save file is there when the game loads it) and written back by
// Module.persistData, which the page calls whenever a frame changed it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('restore-data');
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
