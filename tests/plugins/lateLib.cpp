// The maker's library the late_load test plug-in's own thread opens: it only has to be mapped.

extern "C" __attribute__((visibility("default"))) int qelTestLateLib() { return 16; }
