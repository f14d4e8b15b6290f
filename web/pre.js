// The page's side of the game, run before it starts:
// - URL options as the command line: scene=KEY, seed=N, trace=1 (every trace event also goes to the
//   console as one "trace <json>" line);
// - the data directory on IndexedDB, loaded before the game boots (the game asks for each copy back);
// - the engine's output on the console: stdout as console.log, stderr by the line's level, so only
//   "[error]" lines are console errors.
// The script is built with Closure's advanced optimisations, which rename every property named only
// with a dot: what the page (web/index.html) or the web test also reads goes by a quoted name.
(function () {
  var inPage = typeof window !== 'undefined' && typeof window.location !== 'undefined';
  var args = Module['arguments'] || [];
  if (inPage) {
    var query = new URLSearchParams(window.location.search);
    if (query.get('scene')) args.push('--scene', query.get('scene'));
    if (query.get('seed')) args.push('--seed', query.get('seed'));
    if (query.get('trace') === '1') args.push('--trace', '/tmp/trace.jsonl');
  }
  Module['arguments'] = args;

  // Lines reach the console just after the frame that wrote them, in order (a microtask, once the
  // game's code has returned): a console call made deep in the game's stack costs that frame far more,
  // most of all with developer tools attached, which record the stack of every line.
  var pending = [];
  function flush() {
    var lines = pending;
    pending = [];
    for (var i = 0; i < lines.length; ++i) lines[i].write.call(console, lines[i].text);
  }
  function queue(write, text) {
    if (pending.length === 0) Promise.resolve().then(flush);
    pending.push({ write: write, text: text });
  }
  Module['print'] = function (text) {
    queue(console.log, text);
  };
  Module['printErr'] = function (text) {
    if (text.indexOf('[error]') === 0) queue(console.error, text);
    else if (text.indexOf('[warning]') === 0) queue(console.warn, text);
    else queue(console.log, text);
  };

  // The game's own lines come after each frame, kept in its memory as records (engine/core/PageConsole):
  // a stream byte (1: stderr), the text's length in four bytes, least significant first, the text.
  function byteAt(at, shift) {
    return HEAPU8[at] << shift;
  }
  Module['writeConsoleRecords'] = function (at, size) {
    var end = at + size;
    while (at < end) {
      var length = byteAt(at + 1, 0) | byteAt(at + 2, 8) | byteAt(at + 3, 16) | byteAt(at + 4, 24);
      var line = UTF8ToString(at + 5, length);
      if (HEAPU8[at]) Module['printErr'](line);
      else Module['print'](line);
      at += 5 + length;
    }
  };
  // What the game kept but had not handed over when it stopped.
  function writeKeptConsole() {
    var kept = Module['keptConsole'];
    if (!kept) return;
    var size = byteAt(kept.size, 0) | byteAt(kept.size + 1, 8) | byteAt(kept.size + 2, 16) | byteAt(kept.size + 3, 24);
    for (var i = 0; i < 4; ++i) HEAPU8[kept.size + i] = 0;
    Module['writeConsoleRecords'](kept.bytes, size);
  }

  // The loading steps' times for the page's record (web/index.html keeps it).
  function mark(step) {
    if (inPage && window['trailArenaLoad']) window['trailArenaLoad'][step] = performance.now();
  }
  Module['onRuntimeInitialized'] = function () {
    mark('main');
  };

  // Read once the wasm is instantiated, not while it is made ready: the copies are written into the
  // file system's memory, which does not exist before, and a read that finished first failed and
  // started the game afresh, which then stored over the player's level.
  var dataDir = '/data';
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(dataDir);
    if (typeof indexedDB === 'undefined') {
      console.warn('[warning] Preferences: this browser has no IndexedDB; the level is kept until the page closes');
      return;
    }
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('load ' + dataDir);
    FS.syncfs(true, function (error) {
      if (error) console.warn('[warning] Preferences: IndexedDB could not be read (' + error + '); starting afresh');
      mark('storage');
      removeRunDependency('load ' + dataDir);
    });
  });

  Module['onAbort'] = function (what) {
    writeKeptConsole();
    flush();
    console.error('[error] The game stopped: ' + what);
    if (inPage && window['trailArenaPage']) window['trailArenaPage']['say']('The game stopped: ' + what);
  };
})();
