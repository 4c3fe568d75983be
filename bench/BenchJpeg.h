// Writing JPEG files of any size row by row through the JPEG library, so
// that a picture larger than memory would hold is never held whole, and
// pictures Qt does not write (CMYK, full-size colour) can be made.
#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdio>  // before jpeglib.h, which needs FILE and size_t
#include <functional>
#include <vector>

#include <jpeglib.h>

struct JpegShape {
    int Width = 0;
    int Height = 0;
    // 1 grey, 3 RGB (stored without reducing the colour), 4 CMYK (as Adobe
    // writes it: inverted).
    int Components = 3;
    int Quality = 95;
    bool Progressive = false;
    bool Arithmetic = false;        // arithmetic coding instead of Huffman's
    bool ScanPerComponent = false;  // sequential, one scan for each component
};

// Writes `shape` to `path`; `row(y, samples)` fills row y, Width x Components
// samples. False when the file could not be made.
inline bool WriteJpeg(const QString& path, const JpegShape& shape,
                      const std::function<void(int, std::uint8_t*)>& row)
{
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = JDIMENSION(shape.Width);
    info.image_height = JDIMENSION(shape.Height);
    info.input_components = shape.Components;
    info.in_color_space = shape.Components == 1 ? JCS_GRAYSCALE : shape.Components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, shape.Quality, TRUE);
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (shape.Progressive)
        jpeg_simple_progression(&info);
    info.arith_code = shape.Arithmetic;
    std::vector<jpeg_scan_info> scans;
    if (shape.ScanPerComponent) {
        for (int c = 0; c < info.num_components; ++c) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.component_index[0] = c;
            scan.Se = DCTSIZE2 - 1;
            scans.push_back(scan);
        }
        info.scan_info = scans.data();
        info.num_scans = int(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> line(std::size_t(shape.Width) * std::size_t(shape.Components));
    JSAMPROW rows[1] = {line.data()};
    for (int y = 0; y < shape.Height; ++y) {
        row(y, line.data());
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(f) == 0;
}
