// An empty library under GTK 2's name: what a test plug-in links to name GTK 2 among the
// libraries it needs, without the real one.
extern "C" __attribute__((visibility("default"))) int qelGtk2StandIn() { return 2; }
