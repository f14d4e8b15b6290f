// The GL driver (Mesa's llvmpipe, loaded and unloaded by EGL at run time) leaves allocations the leak
// checker can no longer attribute once the driver is gone; its reports would drown ours. The
// sanitizer's other checks stay on, and every GL-free test keeps the leak check.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
