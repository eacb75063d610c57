// Mesa's CPU Vulkan driver (lavapipe) keeps a few bytes it never frees once an instance and
// device were made, and its own worker threads race on its internal state in ways
// ThreadSanitizer reports (the driver is not built with it). Reports whose stacks run
// through the driver, and only those, are suppressed here, so every binary that opens the
// device runs clean under the sanitizers while our own leaks and races are still reported.
// The Khronos validation layer, when installed, is treated the same way: it too is built
// without the sanitizers and races on its own tracking state (seen when a fence is destroyed).
// The hooks are the sanitizer runtimes' own and are unused in builds without them.

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions();

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
	return "leak:libvulkan_lvp.so\n";
}

extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
	return "race:libvulkan_lvp.so\n"
	       "mutex:libvulkan_lvp.so\n"
	       "race:libVkLayer_khronos_validation.so\n"
	       "mutex:libVkLayer_khronos_validation.so\n";
}
