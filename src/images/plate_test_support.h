// Test-only fixtures of the plate and thumbnail tests: a plate-header
// record with the solution of a real DSS plate, and H-compress streams made
// by the reference encoder.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "images/realsky_plates.h"
#include "platform/byte_io.h"

extern "C" {
#include <fitsio.h>
}

namespace plate_test {

// The plate solution of the DSS extract around 14h29m56s -62d41m05s
// (UK Schmidt plate S134 0025), as a header record.
inline std::vector<uint8_t> SampleHeaderRecord(const char* name)
{
    std::vector<uint8_t> r(kPlateHeaderBytes, 0);
    const double amdx[11] = {6.7226158492105E+01, -2.3024540155842E-01, 1.0901493794544E+00, 1.1835555135256E-06,
                             5.5613287069447E-06, -3.8419945268889E-05, 2.2770722559048E-06, 1.0335160125448E-07,
                             2.3321693523829E-06, 1.8565977703272E-07, 0.0};
    const double amdy[11] = {6.7233319780690E+01, 2.2606735154764E-01, -5.2719954923422E-01, -7.3037555803828E-06,
                             1.9544740562734E-05, -5.6277730545338E-06, 2.2086510085905E-06, 1.0292330494988E-08,
                             2.1738798605975E-06, -1.5811855244111E-08, 0.0};
    PutF64(r.data() + 0, 25.28445);
    PutF64(r.data() + 8, 25.28445);
    PutF64(r.data() + 24, 1.7661698338150E+05);
    PutF64(r.data() + 40, 1.7719356115606E+05);
    for (int i = 0; i < 6; ++i) {
        PutF64(r.data() + 48 + 8 * i, amdx[i]);
        PutF64(r.data() + 136 + 8 * i, amdy[i]);
    }
    for (int i = 0; i < 5; ++i) {
        PutF64(r.data() + 96 + 8 * i, amdx[6 + i]);
        PutF64(r.data() + 184 + 8 * i, amdy[6 + i]);
    }
    PutF64(r.data() + 224, 14 * 3600 + 37 * 60 + 46.88253);
    PutF64(r.data() + 232, -(60 * 3600 + 12 * 60 + 59.28761));
    std::memcpy(r.data() + 240, name, std::min<size_t>(7, std::strlen(name)));
    return r;
}

// The reference encoder's stream for a (rows x cols, row after row), in
// this format: its 8-byte sumall loses its upper four bytes.
inline std::vector<uint8_t> CompressForTest(std::vector<int> a, int rows, int cols)
{
    std::vector<char> out(a.size() * 8 + 1024);
    long nbytes = static_cast<long>(out.size());
    int status = 0;
    fits_hcompress(a.data(), cols, rows, 1, out.data(), &nbytes, &status);
    std::vector<uint8_t> s(out.begin(), out.begin() + nbytes);
    s.erase(s.begin() + 14, s.begin() + 18);
    return s;
}

}  // namespace plate_test
