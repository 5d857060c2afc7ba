// Script the game's WebAssembly links with. SDL's own browser code calls two of Emscripten's
// helpers that are only included when something asks for them.
mergeInto(LibraryManager.library, {
  kk_web_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  kk_web_sdl_helpers: function() {},
});
