// Mesa's CPU Vulkan driver (lavapipe) keeps a few bytes it never frees once an instance and
// device were made. LeakSanitizer would fail every binary that opens the device, so its
// frames, and only those, are suppressed here; every other leak is still reported. The hook
// is the sanitizer runtime's own and is unused in builds without it.

extern "C" const char* __lsan_default_suppressions();

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
	return "leak:libvulkan_lvp.so\n";
}
