// Runs inside the module after its set-up, while the program's WebAssembly
// is still compiling: the data folder lives in the browser's IndexedDB
// storage, and restoring it here (not in preRun, which comes only once the
// WebAssembly is ready) lets the two waits overlap. The restore is a
// run dependency, so the program still starts only with the save file in
// place, before the game loads it. Module.persistData writes the folder back;
// the page calls it whenever a frame changed it.
//
// IndexedDB is written asynchronously, so a copy begun as the page goes away
// may never land. Module.copyDataNow therefore also keeps a synchronous copy
// of what changed since the last copy that did land, in localStorage; the
// next start takes from it every file that is newer than the stored one.
//
// With Module.memoryData (a scripted run, the development build) the folder
// is only in memory: the player's stored progress is neither read nor
// changed.
FS.mkdir('/data');
var DATA_COPY_KEY = 'quizduel-data-copy';
// When the last copy to IndexedDB that completed began: files changed since
// are what the synchronous copy must hold.
var storedAt = 0;

function dataFiles() {
  var out = [];
  FS.readdir('/data').forEach(function (name) {
    if (name === '.' || name === '..') return;
    var stat = FS.stat('/data/' + name);
    if (FS.isFile(stat.mode)) out.push({ name: name, mtime: stat.mtime.getTime(), size: stat.size });
  });
  return out;
}

function toBase64(bytes) {
  var text = '';
  for (var i = 0; i < bytes.length; i += 0x8000)
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

function fromBase64(text) {
  var raw = atob(text);
  var bytes = new Uint8Array(raw.length);
  for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

function forgetCopy(upTo) {
  try {
    var copy = JSON.parse(localStorage.getItem(DATA_COPY_KEY) || 'null');
    if (copy && copy.time <= upTo) localStorage.removeItem(DATA_COPY_KEY);
  } catch (e) { /* no storage, or not ours: nothing to forget */ }
}

// Takes from the synchronous copy every file newer than the restored one,
// and removes the restored files that were gone when the copy was made.
// Returns whether the folder changed.
function applyCopy() {
  var copy;
  try {
    copy = JSON.parse(localStorage.getItem(DATA_COPY_KEY) || 'null');
  } catch (e) {
    return false;
  }
  if (!copy || typeof copy.time !== 'number' || !copy.files || !Array.isArray(copy.names)) return false;
  var restored = {};
  dataFiles().forEach(function (f) { restored[f.name] = f; });
  var changed = false;
  Object.keys(copy.files).forEach(function (name) {
    var file = copy.files[name];
    // Names as the game writes them; anything else is not ours to write.
    if (!/^[A-Za-z0-9_.-]+$/.test(name) || name[0] === '.' || typeof file.data !== 'string') return;
    var old = restored[name];
    if (old && old.mtime >= file.mtime) return;
    FS.writeFile('/data/' + name, fromBase64(file.data));
    FS.utime('/data/' + name, file.mtime, file.mtime);
    changed = true;
  });
  Object.keys(restored).forEach(function (name) {
    if (copy.names.indexOf(name) < 0 && restored[name].mtime <= copy.time) {
      FS.unlink('/data/' + name);
      changed = true;
    }
  });
  return changed;
}

if (Module['memoryData']) {
  Module['persistData'] = function () {};
  Module['copyDataNow'] = function () {};
  Promise.resolve(Module['dataDatabase']).then(function (db) { if (db) db.close(); });
} else {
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
      var restoredAt = Date.now();
      var copied = false;
      try {
        copied = applyCopy();
      } catch (e) {
        console.error('quizduel: the copy kept at the last close could not be read: ' + e);
      }
      // Files taken from the copy are not in IndexedDB until the next copy
      // there completes: until then they count as changed.
      storedAt = copied ? 0 : restoredAt;
      removeRunDependency('restore-data');
      if (copied) {
        console.log('quizduel: progress taken from the copy kept at the last close');
        Module['persistData']();
      }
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
    var began = Date.now();
    FS.syncfs(false, function (error) {
      persistBusy = false;
      if (error) console.error('quizduel: progress could not be stored: ' + error);
      else {
        storedAt = began;
        forgetCopy(began);
        if (Module['onPersisted']) Module['onPersisted']();
      }
      if (persistAgain) {
        persistAgain = false;
        Module['persistData']();
      }
    });
  };

  // The page is hidden or going away: what changed since the last completed
  // copy to IndexedDB is written to localStorage now, synchronously. The
  // smallest files first (the save and the settings); a file too large for
  // what the browser allows is left to the asynchronous copy.
  Module['copyDataNow'] = function () {
    var files = dataFiles();
    // (Even with none changed: the names tell the files removed since.)
    var changed = files.filter(function (f) { return f.mtime >= storedAt; });
    changed.sort(function (a, b) { return a.size - b.size; });
    var names = files.map(function (f) { return f.name; });
    for (var keep = changed.length; keep >= 0; --keep) {
      var copy = { time: Date.now(), names: names, files: {} };
      changed.slice(0, keep).forEach(function (f) {
        copy.files[f.name] = { mtime: f.mtime, data: toBase64(FS.readFile('/data/' + f.name)) };
      });
      try {
        localStorage.setItem(DATA_COPY_KEY, JSON.stringify(copy));
        return;
      } catch (e) {
        // Over the quota: again without the largest file.
      }
    }
    console.error('quizduel: no room for a copy of the progress in localStorage');
  };
}

// The save file as bytes, for taking it out of the browser (and the test).
Module['readDataFile'] = function (name) {
  try {
    return FS.readFile('/data/' + name);
  } catch (e) {
    return null;
  }
};
