// Real numbers kept in the profile: written with '.' whatever the regional
// format, as the shortest text that reads back as the same double.
#pragma once

// The number under key; false when there is none or its text is anything
// but a whole finite number.
bool ReadProfileNumber(const char* section, const char* key, double* value);
void WriteProfileNumber(const char* section, const char* key, double value);
