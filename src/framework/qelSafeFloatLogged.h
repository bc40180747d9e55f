#pragma once

// The logging form of qelSafeFloat, for values read from a record to be shown or
// bound: the same replacements, each reported once under the number checks' name.

// 0 and ordinary numbers pass; a denormal gives 0 ("Number was denormal"), an
// infinity 0.5 ("Number was not finite"), a NaN 0.5 ("Number was NAN"), each one
// record at the BUG level from "primitives/qelCrackers".
float qelSafeFloatLogged(float v);
