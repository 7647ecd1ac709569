// Runs inside the game's module before it starts: the data folder lives on IndexedDB. Its saved
// files are loaded into memory before main runs; the settings store writes them back after every
// save (engine/storage/web). Module.zestrelLoadedProfile keeps the profile as it was loaded.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = "/data";
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency("zestrel-data");
  FS.syncfs(true, function (error) {
    if (error) {
      console.error("page: the saved data could not be loaded from IndexedDB (" + error + "); starting afresh");
    }
    try {
      Module.zestrelLoadedProfile = FS.readFile(folder + "/UserDefault.json", { encoding: "utf8" });
    } catch (missing) {
      Module.zestrelLoadedProfile = null;
    }
    removeRunDependency("zestrel-data");
  });
});
