#include "platform/JpegReader.h"

#include <QIODevice>
#include <QImage>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>  // before jpeglib.h, which needs FILE and size_t
#include <optional>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace platform {

namespace {

// A progressive JPEG is held whole by the library while it is decoded (its
// coefficients, two bytes a sample): at most as much as a picture of 16384 x
// 16384 pixels with three full-size components takes, and a little more for
// the library's rows and tables.
constexpr long kLibraryMemory = 16384L * 16384L * 3 * 2 + 64L * 1024 * 1024;

// The library's state of one picture: a source reading the device, and
// errors that end the decoding (and warnings of damaged data) kept rather
// than printed.
class Decoder {
public:
    explicit Decoder(QIODevice& device) : m_device(device), m_buffer(64 * 1024)
    {
        Info.err = jpeg_std_error(&m_errors);
        m_errors.error_exit = ErrorExit;
        m_errors.emit_message = EmitMessage;
        m_errors.output_message = [](j_common_ptr) {};
        Info.client_data = this;  // kept by the library's set-up
        m_created = Run([this] { jpeg_create_decompress(&Info); });
        m_source.init_source = [](j_decompress_ptr) {};
        m_source.fill_input_buffer = FillInput;
        m_source.skip_input_data = SkipInput;
        m_source.resync_to_restart = jpeg_resync_to_restart;
        m_source.term_source = [](j_decompress_ptr) {};
        Info.src = &m_source;
    }
    ~Decoder() { jpeg_destroy_decompress(&Info); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Runs `step` on the library: false when the library failed in it, or
    // found the picture's data damaged. Nothing in `step` may need
    // destroying when the library jumps out of it.
    template <typename Step>
    bool Run(Step&& step)
    {
        if (setjmp(m_jump))
            return false;
        step();
        return !m_failed;
    }
    bool Created() const { return m_created; }

    // Error and Reason of the failure the library met.
    PictureRead Failure() const
    {
        PictureRead out;
        out.Error = QString::fromLocal8Bit(m_text);
        if (m_ended)
            out.Reason = TruncatedReason(QStringLiteral("JPEG"));
        else if (m_code == JERR_IMAGE_TOO_BIG)
            out.Reason = QStringLiteral("The JPEG picture of %1 x %2 pixels is larger than the JPEG library "
                                        "decodes: at most %3 a side.")
                             .arg(Info.image_width)
                             .arg(Info.image_height)
                             .arg(JPEG_MAX_DIMENSION);
        else if (m_code == JERR_NO_BACKING_STORE)
            out.Reason = QStringLiteral("The JPEG picture of %1 x %2 pixels is stored progressively, and decoding "
                                        "it takes more than the %3 MiB this program allows.")
                             .arg(Info.image_width)
                             .arg(Info.image_height)
                             .arg(kLibraryMemory / (1024 * 1024));
        else if (m_code == JERR_OUT_OF_MEMORY)
            out.Reason = QStringLiteral("There is not enough memory to decode the JPEG picture.");
        else
            out.Reason = QStringLiteral("The JPEG picture is damaged, or stored in a way this program cannot "
                                        "decode.");
        return out;
    }

    // Once the picture's data is read (`multipleScans` as the picture's
    // header says): whether the file ended before the picture's end marker
    // where the library does not tell that data was missing. In a single
    // Huffman-coded scan every bit missing is a warning, so a file lacking
    // only its end marker is whole; a progressive picture lacks no scan when
    // every coefficient has come to its last bit. A picture of several
    // sequential scans, or arithmetic-coded, is whole only with its end.
    bool Cut(bool multipleScans) const
    {
        if (!m_ended)
            return false;
        if (Info.arith_code)
            return true;
        if (!Info.progressive_mode)
            return multipleScans;
        for (int c = 0; c < Info.num_components; ++c)
            for (int k = 0; k < DCTSIZE2; ++k)
                if (Info.coef_bits[c][k] != 0)
                    return true;
        return false;
    }

    jpeg_decompress_struct Info{};

private:
    static Decoder& Of(j_common_ptr info) { return *static_cast<Decoder*>(info->client_data); }
    void Keep(j_common_ptr info)
    {
        m_failed = true;
        m_code = info->err->msg_code;
        (*info->err->format_message)(info, m_text);
    }
    [[noreturn]] static void ErrorExit(j_common_ptr info)
    {
        Decoder& d = Of(info);
        d.Keep(info);
        std::longjmp(d.m_jump, 1);
    }
    // Warnings that tell of entropy-coded data lost or garbled; the others
    // (extra bytes between markers, unknown versions) leave the picture whole.
    // The end of the file is told, and failed on only where `Cut` says so.
    static void EmitMessage(j_common_ptr info, int level)
    {
        const int code = info->err->msg_code;
        Decoder& d = Of(info);
        if (level >= 0 || d.m_failed)
            return;
        if (code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE || code == JWRN_ARITH_BAD_CODE ||
            code == JWRN_MUST_RESYNC)
            d.Keep(info);
        else if (code == JWRN_JPEG_EOF)
            (*info->err->format_message)(info, d.m_text);
    }
    // At the end of the file, an end-of-image marker, as the library asks.
    static boolean FillInput(j_decompress_ptr info)
    {
        Decoder& d = Of(reinterpret_cast<j_common_ptr>(info));
        qint64 n = d.m_device.read(reinterpret_cast<char*>(d.m_buffer.data()), qint64(d.m_buffer.size()));
        if (n <= 0) {
            if (!d.m_ended)
                WARNMS(info, JWRN_JPEG_EOF);
            d.m_ended = true;
            d.m_buffer[0] = 0xFF;
            d.m_buffer[1] = JPEG_EOI;
            n = 2;
        }
        d.m_source.next_input_byte = d.m_buffer.data();
        d.m_source.bytes_in_buffer = std::size_t(n);
        return TRUE;
    }
    static void SkipInput(j_decompress_ptr info, long count)
    {
        jpeg_source_mgr& source = *info->src;
        if (count <= 0)
            return;
        while (count > long(source.bytes_in_buffer)) {
            count -= long(source.bytes_in_buffer);
            FillInput(info);
        }
        source.next_input_byte += count;
        source.bytes_in_buffer -= std::size_t(count);
    }

    QIODevice& m_device;
    std::vector<JOCTET> m_buffer;
    jpeg_error_mgr m_errors{};
    jpeg_source_mgr m_source{};
    std::jmp_buf m_jump{};
    bool m_created = false;
    bool m_failed = false;
    bool m_ended = false;
    int m_code = 0;
    char m_text[JMSG_LENGTH_MAX] = {};
};

// Area averaging of a picture of `from` pixels, given row by row, into
// `to`: each source pixel adds to the one or two target pixels it overlaps
// on each side, weighted by the overlap. Only one source row and two rows of
// sums are held.
class AreaReducer {
public:
    AreaReducer(QSize from, QImage& to)
        : m_to(to),
          m_fromWidth(std::uint64_t(from.width())),
          m_fromHeight(std::uint64_t(from.height())),
          m_toWidth(std::uint64_t(to.width())),
          m_toHeight(std::uint64_t(to.height())),
          m_column(std::size_t(from.width())),
          m_weight(std::size_t(from.width())),
          m_rowSum(std::size_t(to.width()) * 3),
          m_sum(std::size_t(to.width()) * 3)
    {
        // In units of 1 / (from x to): a source pixel is `to` wide, a target
        // pixel `from` wide.
        for (std::uint64_t i = 0; i < m_fromWidth; ++i) {
            const std::uint64_t start = i * m_toWidth;
            const std::uint64_t x = start / m_fromWidth;
            m_column[i] = std::uint32_t(x);
            m_weight[i] = std::uint32_t(std::min(m_toWidth, (x + 1) * m_fromWidth - start));
        }
    }

    // Adds the next source row, R, G, B bytes a pixel.
    void AddRow(const uchar* rgb)
    {
        std::fill(m_rowSum.begin(), m_rowSum.end(), 0u);
        const std::uint32_t whole = std::uint32_t(m_toWidth);
        const std::uint32_t* column = m_column.data();
        const std::uint32_t* weight = m_weight.data();
        std::uint32_t* sums = m_rowSum.data();
        for (std::size_t i = 0, n = m_column.size(); i < n; ++i, rgb += 3) {
            std::uint32_t* sum = sums + std::size_t(column[i]) * 3;
            const std::uint32_t w = weight[i];
            sum[0] += rgb[0] * w;
            sum[1] += rgb[1] * w;
            sum[2] += rgb[2] * w;
            if (w != whole) {
                sum[3] += rgb[0] * (whole - w);
                sum[4] += rgb[1] * (whole - w);
                sum[5] += rgb[2] * (whole - w);
            }
        }
        const std::uint64_t start = m_row * m_toHeight, end = start + m_toHeight;
        const std::uint64_t y = start / m_fromHeight, boundary = (y + 1) * m_fromHeight;
        if (end <= boundary) {
            Add(m_toHeight);
            if (end == boundary)
                Emit(int(y));
        } else {
            Add(boundary - start);
            Emit(int(y));
            Add(end - boundary);
        }
        ++m_row;
    }

private:
    void Add(std::uint64_t weight)
    {
        std::uint64_t* sum = m_sum.data();
        const std::uint32_t* row = m_rowSum.data();
        for (std::size_t i = 0, n = m_sum.size(); i < n; ++i)
            sum[i] += row[i] * weight;
    }
    void Emit(int y)
    {
        // The sums are whole numbers below 2^53: exact as doubles.
        const double scale = 1.0 / double(m_fromWidth * m_fromHeight);
        auto* out = reinterpret_cast<QRgb*>(m_to.scanLine(y));
        const std::uint64_t* s = m_sum.data();
        for (std::size_t x = 0, n = std::size_t(m_toWidth); x < n; ++x, s += 3)
            out[x] = 0xFF000000u | std::uint32_t(double(s[0]) * scale + 0.5) << 16 |
                     std::uint32_t(double(s[1]) * scale + 0.5) << 8 | std::uint32_t(double(s[2]) * scale + 0.5);
        std::fill(m_sum.begin(), m_sum.end(), std::uint64_t(0));
    }

    QImage& m_to;
    std::uint64_t m_fromWidth, m_fromHeight, m_toWidth, m_toHeight;
    std::vector<std::uint32_t> m_column;  // the first target pixel of each source pixel
    std::vector<std::uint32_t> m_weight;  // and the source pixel's share of it
    std::vector<std::uint32_t> m_rowSum;  // the source row, reduced across
    std::vector<std::uint64_t> m_sum;     // the target row being filled
    std::uint64_t m_row = 0;
};

}  // namespace

QString TruncatedReason(const QString& format)
{
    return QStringLiteral("The file ends before its %1 picture does: it is truncated.").arg(format);
}

QString TooLargeReason(const QString& format, QSize size, qint64 bytes, int allocationLimitMiB)
{
    return QStringLiteral("The %1 picture of %2 x %3 pixels takes %4 MiB, more than the %5 MiB this program reads "
                          "a picture into.")
        .arg(format)
        .arg(size.width())
        .arg(size.height())
        .arg((bytes + 1024 * 1024 - 1) / (1024 * 1024))
        .arg(allocationLimitMiB);
}

PictureRead ReadJpeg(QIODevice& device, int allocationLimitMiB, QSize largest)
{
    Decoder d(device);
    if (!d.Created() || !d.Run([&] { jpeg_read_header(&d.Info, TRUE); }))
        return d.Failure();
    const QSize size(int(d.Info.image_width), int(d.Info.image_height));
    const QSize target = size.boundedTo(largest).expandedTo(QSize(1, 1));
    const bool reduce = target != size;
    bool multipleScans = false;
    // Decoded at the smallest eighth of its size that holds the target.
    const bool planned = d.Run([&] {
        d.Info.mem->max_memory_to_use = kLibraryMemory;
        multipleScans = jpeg_has_multiple_scans(&d.Info);
        d.Info.scale_denom = 8;
        for (d.Info.scale_num = reduce ? 1 : 8; d.Info.scale_num < 8; ++d.Info.scale_num) {
            jpeg_calc_output_dimensions(&d.Info);
            if (int(d.Info.output_width) >= target.width() && int(d.Info.output_height) >= target.height())
                break;
        }
        jpeg_calc_output_dimensions(&d.Info);
    });
    if (!planned)
        return d.Failure();

    PictureRead out;
    const int components = d.Info.output_components;
    const bool cmyk = d.Info.out_color_space == JCS_CMYK;
    if (components != 1 && components != 3 && !(components == 4 && cmyk)) {
        out.Error = QStringLiteral("The JPEG picture has %1 colour components.").arg(components);
        out.Reason = QStringLiteral("This program reads grey, RGB and CMYK JPEG pictures.");
        return out;
    }
    // At its own size grey stays in 8 bits, as Qt gives it.
    const bool grey = !reduce && components == 1;
    const qint64 lineBytes = (qint64(target.width()) * (grey ? 8 : 32) + 31) / 32 * 4;
    const qint64 imageBytes = lineBytes * target.height();
    if (allocationLimitMiB > 0 && imageBytes > qint64(allocationLimitMiB) * 1024 * 1024) {
        out.Error = QStringLiteral("Rejecting image as it exceeds the current allocation limit of %1 megabytes")
                        .arg(allocationLimitMiB);
        out.Reason = TooLargeReason(QStringLiteral("JPEG"), target, imageBytes, allocationLimitMiB);
        return out;
    }
    // Rows decoded straight into the image: grey, and colour that the
    // library gives in the image's own order of bytes.
    const bool direct = grey || (!reduce && d.Info.out_color_space == JCS_RGB);
    if (direct && !grey)
        d.Info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    if (!d.Run([&] { jpeg_start_decompress(&d.Info); }) || d.Cut(multipleScans))
        return d.Failure();

    const QSize decoded(int(d.Info.output_width), int(d.Info.output_height));
    QImage image(target, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull()) {
        out.Error = QStringLiteral("Out of memory");
        out.Reason = QStringLiteral("There is not enough memory for a picture of %1 x %2 pixels.")
                         .arg(target.width())
                         .arg(target.height());
        return out;
    }
    std::optional<AreaReducer> reducer;
    if (reduce)
        reducer.emplace(decoded, image);
    std::vector<JSAMPLE> line(direct ? 0 : std::size_t(decoded.width()) * std::size_t(components));
    std::vector<uchar> rgb(direct || components == 3 ? 0 : std::size_t(decoded.width()) * 3);
    for (int y = 0; y < decoded.height(); ++y) {
        JSAMPROW row = direct ? image.scanLine(y) : line.data();
        if (!d.Run([&] { jpeg_read_scanlines(&d.Info, &row, 1); }))
            return d.Failure();
        if (direct)
            continue;
        const uchar* samples = line.data();
        if (components != 3) {
            const JSAMPLE* in = line.data();
            for (std::size_t x = 0; x < rgb.size(); x += 3, in += components) {
                if (components == 1) {
                    rgb[x] = rgb[x + 1] = rgb[x + 2] = in[0];
                } else {
                    // Stored inverted, as Adobe writes it: as Qt converts it.
                    const int k = in[3];
                    rgb[x] = uchar(k * in[0] / 255);
                    rgb[x + 1] = uchar(k * in[1] / 255);
                    rgb[x + 2] = uchar(k * in[2] / 255);
                }
            }
            samples = rgb.data();
        }
        if (reducer) {
            reducer->AddRow(samples);
            continue;
        }
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < decoded.width(); ++x, samples += 3)
            pixels[x] = qRgb(samples[0], samples[1], samples[2]);
    }
    if (d.Cut(multipleScans))
        return d.Failure();
    out.Image = std::move(image);
    return out;
}

}  // namespace platform
