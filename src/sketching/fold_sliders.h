#pragma once
// The fold sliders' positions and the angle and width they stand for. The angle slider runs from
// 0 to 360 with the flat fold in the middle; the width slider grows to the right, from 0 (width 0)
// to 100 (widest, maxBendWidth).

namespace corvane {

// Angle in degrees for angle-slider position `position`: (position - 180) * maxBendAng / 180.
double sliderAngleDegrees(int position, double maxBendAng);

// Width factor for width-slider position `position`: position / 100 * maxBendWidth.
double sliderWidth(int position, double maxBendWidth);

// Angle-slider position for a fold angle in radians: 180 - trunc(-angle * 180/pi * 180/maxBendAng),
// kept within [0, 360] (180 for a zero range). A quotient within rounding noise of a whole number
// counts as that number, so a fold set from position p reads back as p.
int angleSliderPosition(double angle, double maxBendAng);

// The width in percent of the slider's range: trunc(100 * width / maxBendWidth), kept within
// [0, 100] (50 for a zero range), with the same care for rounding noise.
int foldWidthPercent(double width, double maxBendWidth);

// Width-slider position for a width factor: foldWidthPercent(width, maxBendWidth).
int widthSliderPosition(double width, double maxBendWidth);

}  // namespace corvane
