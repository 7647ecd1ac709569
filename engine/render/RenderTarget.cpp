/*
 * Builds and frees an offscreen framebuffer, and copies a framebuffer's pixels into an Image.
 * init() first destroys what an earlier call made, and a failed init() leaves the names and sizes
 * at 0. Both init() and readPixels() bind a framebuffer of their own and then return to
 * RenderDevice's screen framebuffer, not to whichever one was bound before.
 */
#include "engine/render/RenderTarget.h"

#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"

#include <GLES2/gl2ext.h>

namespace ze {

RenderTarget::~RenderTarget()
{
    destroy();
}

void RenderTarget::destroy()
{
    // Without a context the GL objects are already gone, so only the stored names are cleared.
    if (RenderDevice::isAvailable()) {
        if (m_framebuffer)
            glDeleteFramebuffers(1, &m_framebuffer);
        if (m_colorTexture)
            glDeleteTextures(1, &m_colorTexture);
        if (m_depthStencil)
            glDeleteRenderbuffers(1, &m_depthStencil);
    }
    m_framebuffer = m_colorTexture = m_depthStencil = 0;
    m_width = m_height = 0;
}

bool RenderTarget::init(int width, int height)
{
    destroy();
    if (width <= 0 || height <= 0 || !RenderDevice::isAvailable())
        return false;
    glGenTextures(1, &m_colorTexture);
    glBindTexture(GL_TEXTURE_2D, m_colorTexture);
    // Null data reserves storage with undefined contents, so a new target has to be cleared or
    // fully drawn before it is read.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There are no mipmaps, and GL's default minifying filter needs them. GL ES 2.0 also samples
    // sizes that are not powers of two only with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colorTexture, 0);

    // Packed depth 24 / stencil 8 where the extension exists, depth 16 alone otherwise.
    glGenRenderbuffers(1, &m_depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The extensions come as one string, which can be null on an error, so the pointer is tested
    // first.
    bool packed = extensions && std::string_view(extensions).find("GL_OES_packed_depth_stencil") != std::string_view::npos;
    if (packed) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
        // GL ES 2.0 has no combined attachment point, so the one renderbuffer is attached twice.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    // Checked before the screen framebuffer is bound again, because the check looks at whichever
    // framebuffer is bound.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    RenderDevice::bindScreenFramebuffer();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ze::log("RenderTarget: a %dx%d framebuffer is incomplete (status 0x%x)", width, height, status);
        destroy();
        return false;
    }
    // The size is stored only after success, so a width of 0 means there is no usable target.
    m_width = width;
    m_height = height;
    return true;
}

bool RenderTarget::readPixels(uint32_t framebuffer, int width, int height, Image& out)
{
    if (!RenderDevice::isAvailable() || width <= 0 || height <= 0)
        return false;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Rows are written without padding, as the buffer size above and initWithRawData() expect.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    RenderDevice::bindScreenFramebuffer();
    if (glGetError() != GL_NO_ERROR || !out.initWithRawData(pixels.data(), width, height))
        return false;
    out.flipVertically();  // GL rows run bottom to top
    return true;
}

}  // namespace ze
