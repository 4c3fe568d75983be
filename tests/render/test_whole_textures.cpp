// BMP and GIF textures: one that cannot be read whole is refused with the
// reason, as a JPEG is; a whole one loads as before.
#include "BmpGifFiles.h"
#include "ScriptedDialogs.h"
#include "platform/FileViewers.h"
#include "platform/Surface.h"
#include "render/TexturePicture.h"
#include "render/clsDirectX.h"

#include <QImageReader>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;

// The texture load refuses a BMP or GIF that Qt's reader would show with a
// part filled in, with one message naming the file and the reason, and
// keeps no texture; a whole one, with bytes after it or without the GIF
// trailer, loads with the file's pixels.
TEST(BmpGifTextures, TheTextureLoadRefusesOneThatCannotBeReadWhole)
{
    QTemporaryDir dir;
    platform::ImageSurface target(QSize(16, 16));
    clsDirectX engine;
    ASSERT_TRUE(engine.Initialise(QStringLiteral("Hardware"), &target));
    const QList<PictureBytes> pictures = BmpAndGifPictures();
    for (const PictureBytes& p : pictures) {
        SCOPED_TRACE(p.Name.toStdString());
        const QString path = dir.filePath(p.Name);
        ASSERT_TRUE(WriteBytes(path, p.Data));
        ScriptedMessages messages;
        if (!p.Reason.isEmpty())
            messages.Add(QStringLiteral("Unable to Load Texture: ") + path, platform::MsgResult::OK);
        const std::int32_t index = engine.LoadTexture(path, QStringLiteral("Point"));
        ASSERT_GT(index, 0);
        const auto& texture = engine.TextureList()[std::size_t(index)].Texture;
        if (!p.Reason.isEmpty()) {
            EXPECT_FALSE(QImageReader(path).read().isNull());
            EXPECT_FALSE(texture);
            ASSERT_EQ(messages.Shown().size(), 1);
            EXPECT_TRUE(messages.Shown()[0].Text.endsWith(QStringLiteral("\nAdditional Info: ") + p.Reason))
                << messages.Shown()[0].Text.toStdString();
            EXPECT_FALSE(messages.Shown()[0].Text.contains(QStringLiteral("DirectX Error: ") + p.Reason));
            continue;
        }
        ASSERT_TRUE(texture);
        EXPECT_EQ(Difference(*texture, p.Picture.convertToFormat(QImage::Format_RGB32)).toStdString(), "");
    }
}

// A run-length coded BMP whose data skips pixels (a move, an early end)
// gives them palette entry 0 on every read, as a texture and in Preview
// Texture; a BMP whose pixels index past its palette shows them black.
TEST(BmpGifTextures, PixelsAFileLeavesUnsetArePaletteEntryZero)
{
    QTemporaryDir dir;
    platform::ImageSurface target(QSize(16, 16));
    ScriptedMessages none;
    for (const PictureBytes& p : SkippingRleBmps() + QList<PictureBytes>{PastPaletteBmp()}) {
        SCOPED_TRACE(p.Name.toStdString());
        const QString path = dir.filePath(p.Name);
        ASSERT_TRUE(WriteBytes(path, p.Data));
        for (const uchar dirt : {0x5A, 0x8B, 0xBC}) {  // a new engine reads the file anew
            DirtyHeap(dirt);
            clsDirectX engine;
            ASSERT_TRUE(engine.Initialise(QStringLiteral("Hardware"), &target));
            const auto& texture = engine.TextureList()[std::size_t(engine.LoadTexture(path, QStringLiteral("Point")))];
            ASSERT_TRUE(texture.Texture);
            EXPECT_EQ(Difference(*texture.Texture, p.Picture).toStdString(), "");
        }
        DirtyHeap(0xC3);
        ASSERT_TRUE(render::PreviewTexture(nullptr, path));
        platform::PictureWindow* shown = platform::CurrentPictureWindow();
        ASSERT_TRUE(shown);
        EXPECT_EQ(Difference(shown->Picture()->pixmap().toImage().convertToFormat(QImage::Format_RGB32), p.Picture)
                      .toStdString(),
                  "");
        shown->close();
    }
}

// A texture that cannot be read says why: cut short, damaged, or too large
// for the memory of the largest texture (with its size in pixels; a PNG,
// read reduced, is not), and the
// error line does not repeat the reason. A whole PNG, and a BMP whose data
// offset is 0, load with the file's pixels; a whole GIF or BMP wider than
// the largest texture loads reduced, a BMP stored top-down as the same one
// stored bottom-up.
TEST(BmpGifTextures, ARefusalSaysWhatIsWrong)
{
    QTemporaryDir dir;
    platform::ImageSurface target(QSize(16, 16));
    clsDirectX engine;
    ASSERT_TRUE(engine.Initialise(QStringLiteral("Hardware"), &target));
    for (PictureBytes p : PicturesWithReasons(256)) {
        SCOPED_TRACE(p.Name.toStdString());
        // A PNG is read reduced, within the limit: this one lacks the data
        // of its size.
        if (p.Name == QStringLiteral("too-large.png"))
            p.Reason = QStringLiteral("The PNG picture is damaged, or stored in a way this program cannot read.");
        const QString path = dir.filePath(p.Name);
        ASSERT_TRUE(WritePicture(path, p));
        ScriptedMessages messages;
        if (!p.Reason.isEmpty())
            messages.Add(QStringLiteral("Unable to Load Texture: ") + path, platform::MsgResult::OK);
        const auto& texture = engine.TextureList()[std::size_t(engine.LoadTexture(path, QStringLiteral("Point")))];
        if (!p.Reason.isEmpty()) {
            EXPECT_FALSE(texture.Texture);
            ASSERT_EQ(messages.Shown().size(), 1);
            const QStringList lines = messages.Shown()[0].Text.split(QLatin1Char('\n'));
            ASSERT_EQ(lines.size(), 3);
            EXPECT_EQ(lines[2], QStringLiteral("Additional Info: ") + p.Reason);
            EXPECT_NE(lines[1], QStringLiteral("DirectX Error: ") + p.Reason);
            continue;
        }
        ASSERT_TRUE(texture.Texture);
        EXPECT_EQ(Difference(*texture.Texture, p.Picture.convertToFormat(QImage::Format_RGB32)).toStdString(), "");
    }
    const auto reduced = [&dir](const char* name, const QByteArray& data) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteBytes(path, data));
        const render::TexturePicture read = render::ReadTexturePicture(path);
        EXPECT_TRUE(read.Reason.isEmpty()) << name << ": " << read.Reason.toStdString();
        return read.Image;
    };
    EXPECT_EQ(reduced("wide.gif", GifBytes(PalettePicture(QSize(9000, 4), 256))).size(), QSize(8192, 4));
    const QImage wide = NoisyPicture(QSize(9000, 2));
    const QImage bottomUp = reduced("wide.bmp", BmpBytes(wide));
    EXPECT_EQ(bottomUp.size(), QSize(8192, 2));
    EXPECT_EQ(Difference(reduced("wide-top-down.bmp", BmpBytes(wide, true)), bottomUp).toStdString(), "");
}
