// Puts every global record of the program back to its start-up value, so
// each test starts from the same state.
#pragma once

void ResetGlobalsForTest();
