// Edge detection kernels of the Crosshair (OpenCL C 1.2).
//
// Every kernel reads a captured image as RGBA bytes (one uchar4 per pixel, rows `pitch` pixels
// apart). Two colours are alike when no channel differs by more than the threshold on 0-255:
// max(|dr|, |dg|, |db|) <= threshold. Alpha plays no part; captures are opaque.
//
// The host relies on the exact numbers written here; the CPU reference (EdgeReference.cpp), which
// stands in where there is no OpenCL platform, gives the same ones, pixel for pixel.

typedef struct {
    uint offset;    // index of the pivot pixel along the strip
    uint threshold; // largest difference still counted as the same colour
} InputParams;

static bool alike(uchar4 a, uchar4 b, uint threshold)
{
    const uchar4 d = abs_diff(a, b);
    return max(max(d.x, d.y), d.z) <= threshold;
}

// Pixels before and after `offset` in a strip of `length` pixels, `step` apart, that still have
// the pivot's colour. An offset outside the strip writes -1 twice, which the host refuses.
static void runLengths(__global const uchar4* pixels, uint length, uint step, InputParams params,
                       __global float* result)
{
    if (params.offset >= length) {
        result[0] = -1.0f;
        result[1] = -1.0f;
        return;
    }
    const uchar4 pivot = pixels[params.offset * step];
    uint before = 0;
    while (before < params.offset && alike(pixels[(params.offset - before - 1) * step], pivot, params.threshold))
        ++before;
    uint after = 0;
    while (params.offset + after + 1 < length
           && alike(pixels[(params.offset + after + 1) * step], pivot, params.threshold))
        ++after;
    result[0] = (float)before;
    result[1] = (float)after;
}

// Left and right run lengths along row 0 of a width x height image (the horizontal strip).
__kernel void horizontalDistances(__global const uchar4* pixels, uint width, uint height, uint pitch,
                                  __global float* result, InputParams params)
{
    if (get_global_id(0) != 0)
        return;
    runLengths(pixels, height > 0 ? width : 0, 1, params, result);
}

// Up and down run lengths along column 0 of a width x height image (the vertical strip).
__kernel void verticalDistances(__global const uchar4* pixels, uint width, uint height, uint pitch,
                                __global float* result, InputParams params)
{
    if (get_global_id(0) != 0)
        return;
    runLengths(pixels, width > 0 ? height : 0, pitch, params, result);
}

// How far the colour of `reference` reaches in from each end of a line of `length` pixels, minus
// one: -1 when the line's first pixel already differs. A line without content writes length - 1
// at both ends, no smaller than any line with content can write.
static float2 lineInsets(__global const uchar4* line, uint length, uint step, uchar4 reference, uint threshold)
{
    uint leading = 0;
    while (leading < length && alike(line[leading * step], reference, threshold))
        ++leading;
    if (leading == length)
        return (float2)((float)length - 1.0f, (float)length - 1.0f);
    uint trailing = 0;
    while (alike(line[(length - 1 - trailing) * step], reference, threshold))
        ++trailing;
    return (float2)((float)leading - 1.0f, (float)trailing - 1.0f);
}

// Thread i: the leading and trailing insets of row i, against the colour of pixel (0, 0).
__kernel void horizontalInsets(__global const uchar4* pixels, uint width, uint height, uint pitch,
                               __global float2* result, uint threshold)
{
    const size_t row = get_global_id(0);
    if (row >= height || width == 0)
        return;
    result[row] = lineInsets(pixels + row * pitch, width, 1, pixels[0], threshold);
}

// Thread j: the top and bottom insets of column j, against the colour of pixel (0, 0).
__kernel void verticalInsets(__global const uchar4* pixels, uint width, uint height, uint pitch,
                             __global float2* result, uint threshold)
{
    const size_t column = get_global_id(0);
    if (column >= width || height == 0)
        return;
    result[column] = lineInsets(pixels + column, height, pitch, pixels[0], threshold);
}
