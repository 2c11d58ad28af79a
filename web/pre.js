// The records folder lives in the browser's storage (IndexedDB): read in before main runs.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/records');
  FS.mount(IDBFS, {}, '/records');
  FS.mkdir('/scratch');
  FS.mkdir('/in');
  FS.mkdir('/out');
  addRunDependency('records');
  FS.syncfs(true, function (err) {
    if (err) console.error('karnea6: the stored records could not be read: ' + err);
    removeRunDependency('records');
  });
  if (Module.karneaPreRun) Module.karneaPreRun(FS);
});
