// Coordinate utilities shared by the whole program: precession of typed or
// imported positions to J2000, angular distance, rise, transit and set of a
// fixed position, the constellation at a position, and the conversions
// between the chart's equatorial positions and the horizon (the Sun's
// altitude is solarsys/sun_position.h).
//
// Units: right ascension in seconds of time (float, 0-86400), declination in
// arc seconds, both J2000, unless a function says otherwise; horizon angles in
// degrees, azimuth from north through east. The site comes from ViewParams
// (siteLatitude north positive, siteLongitude WEST positive, utcOffsetHours,
// the daylight-saving rule); times from settings/astro_time.h. No state is kept.
// The horizon conversions and the rise, transit and set times carry the J2000
// position to the mean equinox of the date (the rigorous precession below)
// before it meets mean sidereal time; they apply no nutation, aberration or
// refraction (together under half an arc minute).
#pragma once

// Julian date of the starting epoch used by PrecessToJ2000: B1900.0
// (2415020.3135) when epochYear is exactly 1900, B1950.0 (2433282.4235) when
// exactly 1950, otherwise January 0.0 of the epoch year (2000 -> 2451543.5).
double PrecessionStartJulianDate(float epochYear);

// The rigorous precession of PrecessToJ2000 before it is cut to catalogue
// units: a mean position of the equinox epochYear (radians) to J2000, right
// ascension in degrees 0-360 and declination in degrees.
void PrecessMeanPositionToJ2000(float epochYear, double raRad, double decRad, double* raDeg,
                                double* decDeg);

// The rigorous precession with the IAU 1976 angles zeta, z, theta: a mean
// position (radians) of the equinox at Julian date jdFrom to the mean equinox
// at jdTo, right ascension in degrees (0 to 360 plus z, not wrapped further)
// and declination in degrees.
void PrecessMeanPosition(double jdFrom, double jdTo, double raRad, double decRad, double* raDeg,
                         double* decDeg);

// The same precession split for many points of one pair of dates: the angles
// worked out once by PrecessionBetween, then applied to each point.
struct PrecessionRotation {
    double zeta;       // radians
    double z;          // radians
    double sinTheta;
    double cosTheta;
};
PrecessionRotation PrecessionBetween(double jdFrom, double jdTo);
void ApplyPrecession(const PrecessionRotation& rotation, double raRad, double decRad, double* raDeg,
                     double* decDeg);

// A J2000 position (radians) to the mean equinox of the Julian date jd, and
// back; radians in and out. The horizon conversions use the pair, so both
// directions agree.
void PrecessJ2000ToMeanOfDate(double jd, double raRad, double decRad, double* raDateRad,
                              double* decDateRad);
void PrecessMeanOfDateToJ2000(double jd, double raDateRad, double decDateRad, double* raRad,
                              double* decRad);

// Converts in place a mean position of the equinox epochYear to J2000.
// ra in 0.01 s of time, dec in 0.1 arc second; both results truncated toward
// zero. Method: the rigorous rotation with the IAU 1976 angles zeta, z, theta.
void PrecessToJ2000(float epochYear, int* ra, int* dec);

// Great-circle distance between two positions (RA seconds of time, Dec arc
// seconds, as floats) in arc seconds, by the haversine formula.
void AngularSeparation(float ra1, float dec1, float ra2, float dec2, float* separation);

// Rise, transit and set of a fixed position (ra seconds of time, dec arc
// seconds) on a local calendar date (year < 0: today, from the computer clock
// when ViewParams.usePcClock is set, else the local date of ViewParams.chartJd).
// h0: the altitude in degrees that counts as rising and setting (data boxes
// pass -0.5667). Outputs are local clock time (UT offset and daylight saving
// applied); the hour can be 24 (the minute carry does not move the day).
// The four rise and set outputs are -1 when the position does not cross h0
// that day, or when the one-step correction of the time fails (a site or
// position at a pole, a grazing crossing); the transit outputs are -1 only for
// a position that is not a number.
// Method: the transit fraction m of the day with one correction for rise and set,
// for the place precessed to the mean equinox of the date.
void ComputeRiseTransitSet(int year, int month, int day, float ra, int dec, double h0,
                           int* riseHour, int* riseMinute, int* setHour, int* setMinute,
                           int* transitHour, int* transitMinute);

// The constellation containing a J2000 position (hours, degrees): precessed to
// B1875 and looked up in constell.bin in the program folder. Writes the
// three-letter abbreviation and a NUL into abbreviation (room for 4) and its
// index in kConstellationAbbrevs (chart/constell_file.h), or three blanks and
// -1 when the file is missing or unreadable or holds no matching record; an
// abbreviation not in the list gives its text and index -1.
void FindConstellationAt(double raHours, double decDegrees, char* abbreviation, int* index);

// The fixed J2000 -> B1875 precession of the constellation lookup: right
// ascension in hours (0-24) and declination in degrees.
void PrecessJ2000ToB1875(double raHours, double decDegrees, double* raHours1875,
                         double* decDegrees1875);

// J2000 position (seconds of time, arc seconds) to azimuth (degrees from north
// through east, in (0, 360]) and altitude (degrees) at the UT Julian date;
// jd < 0 means CurrentJulianDate(). The position is precessed to the mean
// equinox of the date first.
void SkyToHorizontal(float ra, int dec, double jd, float* azimuth, float* altitude);

// Azimuth and altitude (degrees) to right ascension (seconds of time, 0-86400)
// and declination (arc seconds, truncated) at the UT Julian date; jd < 0 means
// CurrentJulianDate(). The place of the date is precessed back to J2000.
void HorizontalToSky(float* ra, int* dec, double jd, float azimuth, float altitude);
