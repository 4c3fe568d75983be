// BMP and GIF textures: one that cannot be read whole is refused with the
// reason, as a JPEG is; a whole one loads as before.
#include "BmpGifFiles.h"
#include "ScriptedDialogs.h"
#include "platform/Surface.h"
#include "render/clsDirectX.h"

#include <QImageReader>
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
            continue;
        }
        ASSERT_TRUE(texture);
        EXPECT_EQ(Difference(*texture, p.Picture.convertToFormat(QImage::Format_RGB32)).toStdString(), "");
    }
}
