#pragma once

// The Lorimer dials show 1 to 12 in front of parameters of 0 to 10 (the reverb 0 to
// 100). Dial to parameter: (v - 1) * 11 / 12 in single precision, held to 0..10; the
// reverb then times 10. Parameter to dial: p * 12 / 11 + 1 in double, stored as float,
// held to 1..12. Inside the limits the two are exact inverses: 10 shows at 131/11.

namespace qelLorimerScale {

float dialToParameter(float dial);
float parameterToDial(float parameter);
float reverbDialToParameter(float dial);
float reverbParameterToDial(float parameter);

}  // namespace qelLorimerScale
