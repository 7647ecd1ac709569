/*
 * Keeps a picture's pixel size and, when a GL context allows it, a GL texture with its pixels. The
 * init functions set the size through initWithSize, which drops what the object held before, so
 * one object can be initialised again. A failed upload still counts as initialised: the size is
 * valid and the name stays 0. The GL name is paired with the context generation that made it, and
 * getName checks that pair before other methods use m_name.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"

namespace ze {

Texture2D::~Texture2D()
{
    // A name from a lost context is not deleted, since the same number may belong to another
    // texture in the current one.
    if (getName())
        glDeleteTextures(1, &m_name);
}

uint32_t Texture2D::getName() const
{
    return (m_name && RenderDevice::isAvailable() && m_generation == RenderDevice::getGeneration()) ? m_name : 0;
}

bool Texture2D::initWithImage(const Image& image)
{
    if (!image.isValid())
        return false;
    if (image.hasPremultipliedAlpha())
        return initWithData(image.getData(), image.getWidth(), image.getHeight());
    Image copy = image;
    copy.premultiplyAlpha();
    return initWithData(copy.getData(), copy.getWidth(), copy.getHeight());
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height)
{
    if (!initWithSize(width, height))
        return false;
    // The upload below starts out linear, so a filter chosen for the previous pixels no longer
    // applies.
    m_filter = 0;
    if (!rgba || !RenderDevice::isAvailable())
        return true;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    if (width > maxSide || height > maxSide) {
        ze::log("Texture2D: a %dx%d texture is larger than this GL's maximum of %d a side", width, height, maxSide);
        return true;  // still usable size-only
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (glGetError() != GL_NO_ERROR) {
        ze::log("Texture2D: cannot upload a %dx%d texture", width, height);
        glDeleteTextures(1, &name);
        return true;  // still usable size-only
    }
    m_name = name;
    m_generation = RenderDevice::getGeneration();
    return true;
}

bool Texture2D::initWithSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        ze::log("Texture2D: invalid size %dx%d", width, height);
        return false;
    }
    if (getName())
        glDeleteTextures(1, &m_name);
    m_name = 0;
    m_width = width;
    m_height = height;
    m_deferredFile.clear();
    return true;
}

bool Texture2D::initDeferred(int width, int height, const std::string& pictureFile)
{
    if (!initWithSize(width, height))
        return false;
    m_filter = 0;
    m_deferredFile = pictureFile;
    return true;
}

uint32_t Texture2D::getNameForDrawing()
{
    if (m_deferredFile.empty() || !RenderDevice::isAvailable())
        return getName();
    // Taken out of the member before the read, so a picture that fails is tried once and not again
    // on each later frame.
    const std::string file = std::move(m_deferredFile);
    m_deferredFile.clear();
    // initWithImage resets m_filter by way of initWithData, so a filter set while the pixels were
    // still in the file is saved here and put back after the upload.
    const int filter = m_filter;
    Image image;
    if (!image.initWithImageFile(file) || image.getWidth() != m_width || image.getHeight() != m_height) {
        ze::log("Texture2D: the picture %s can no longer be read as it was; it draws nothing", file.c_str());
        return 0;
    }
    initWithImage(image);
    if (filter)
        setFilter(filter);
    return getName();
}

void Texture2D::setFilter(int filter)
{
    // Remembered even without a GL texture, so that a deferred one gets its filter when it is
    // uploaded.
    m_filter = filter;
    if (!getName())
        return;
    glBindTexture(GL_TEXTURE_2D, m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::setAntiAliasTexParameters()
{
    setFilter(GL_LINEAR);
}

void Texture2D::setAliasTexParameters()
{
    setFilter(GL_NEAREST);
}

}  // namespace ze
