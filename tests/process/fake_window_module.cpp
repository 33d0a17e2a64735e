// A shared object in the window module's place that is not this build's
// window: one of another version, or one without the window's entry points.
#if FAKE_WINDOW_OF_VERSION
extern "C" const char* tessivo_window_version() { return "0.9.0"; }
// Never called: the program refuses the module before.
extern "C" int tessivo_window_main(int, char**) { return 99; }
#else
extern "C" int some_other_entry() { return 0; }
#endif
