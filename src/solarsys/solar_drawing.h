// Drawing the solar system on a chart: the Sun, Moon, planets and Pluto with
// their phases or pictures, the planet animation trail, and the label painter
// and body painter that the comet, asteroid and track drawers share.
//
// Every drawer takes a device context and the output device index (0 screen,
// 1 printer, 2 clipboard) and projects through ProjectToChart; positions come
// from g_solarBodies and the trail (solar_bodies.h), never computed here.
// Colours and symbols are style elements 32 + body (Sun 32 ... Pluto 41);
// label text colour 142 and font 10 for the bodies. Runs on the
// user-interface thread inside a render pass.
#pragma once

#include <cstdint>

#include "solarsys/minor_body.h"   // kUnknownMagnitude

class DeviceContext;

inline constexpr int32_t kElementComet = 30;
inline constexpr int32_t kElementAsteroid = 31;
inline constexpr int32_t kElementFirstBody = 32;        // + body 0-9
inline constexpr int32_t kElementTrackLines = 83;       // only its pen width
inline constexpr int32_t kPhasedDiscMinRadius = 6;      // device units
inline constexpr int32_t kPictureMinRadius = 10;        // device units

// Label kinds of DrawSolarSystemLabel.
enum SolarLabelKind : int32_t {
    kLabelComet = 1,
    kLabelAsteroid = 2,
    kLabelBody = 3,   // the Sun, Moon, a planet or Pluto
};

// Draws bodies 0-9 (as selected by ViewParams.sunSelected, moonSelected and
// ssShowPlanets) and the planet animation trail. Sets every record's screen
// position to -9999 first; on the screen stores the position of each body and
// trail point drawn inside the chart.
void PlotSunMoonPlanets(DeviceContext* dc, int device);

// Draws the active comets of the comet table that pass the comet filters and
// the comet trail; stores each comet's plot position (-999 when not drawn
// inside the chart) on any device.
void PlotComets(DeviceContext* dc, int device);

// Draws the asteroids of the positions file that pass the asteroid filters;
// appends each one drawn inside the chart to g_asteroidPlotList.
void PlotAsteroids(DeviceContext* dc, int device);

// 1 when the asteroid codes pass the Comet / Asteroid Filters code masks
// (always while g_minorFilterOn is 0 or every mask is empty): code 1 shares a
// bit with the orbit mask, code 3 with the survey mask, code 4 value v has bit
// v - 1 of the critical mask or code 6 value v bit v - 5 of the program mask.
bool AsteroidPassesCodeFilters(const int16_t codes[6]);

// Draws body 0-9 at (x, y) with radius in device units: a phased disc, the
// pictures or the element's chart symbol. The caller has selected the
// element's pen and brush. Returns 1 when the pictures were drawn, else 0
// (also for a body above 9, which draws nothing).
int DrawSolarBodySymbol(DeviceContext* dc, int body, int x, int y, float radius, int16_t elongation,
                        uint8_t illumination, int device);

// The Moon, Mercury or Venus as a disc with its lit part: elongation in
// tenths of a degree (only its sign: negative west of the Sun, lit limb to the
// chart's west side), illumination 0-100 percent.
void DrawPhasedDisc(DeviceContext* dc, int device, int x, int y, int radius, int body, int16_t elongation,
                    uint8_t illumination);

// Fills g_polygonPoints with the outline of the lit part of a disc of radius
// at (x, y): terminator half-width halfWidth, limb and terminator on side +1
// (right) or -1 (left). Returns the point count in *count.
void ComputeTerminatorPolygon(int x, int y, int halfWidth, int radius, int limbSide, int terminatorSide,
                              int* count);

// The 1 when a body or planet-track point of style element is drawn filled on
// the device: the screen without night vision, the printer in colour or the
// clipboard's colour chart with the element's fill flag.
int SolarBodyFilled(int device, int element);

// Radius in device units of a body of semidiameter (arc seconds) in style
// element: the semidiameter at the chart's scale, at least half the
// element's size.
float SolarDiscRadius(float semidiameterArcsec, int element, int device);

// Half the element's symbol size in device units (comets, asteroids).
float ElementHalfSize(int element, int device);

// Builds the label text of an object by the end-point (1) or interior (0)
// option set; magnitude below -99.9 is unknown; jd is UT. Writes at most
// capacity bytes with a terminating zero.
void FormatSolarSystemLabel(int kind, const char* name, const char* designation, int32_t number,
                            float magnitude, double jd, int endPoint, char* out, int capacity);

// Draws the label of an object at (x, y): offset device units from the
// object to the label start, before the gap; rotated 1 writes it turned by
// 270 degrees. Nothing is drawn when x is below 1.
void DrawSolarSystemLabel(DeviceContext* dc, int kind, const char* name, const char* designation,
                          int32_t number, float magnitude, double jd, int x, int y, int offset, int endPoint,
                          int rotated, int device);
