#pragma once

// Registers the PNG and JPEG decoders once, for code that loads images before
// (or without) the application's own start-up.
void qelEnsureImageHandlers();
