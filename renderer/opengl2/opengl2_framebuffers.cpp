// Frame buffers: render targets over images. A shadow map is an ordinary frame buffer over a
// depth image, so the shadow-map operations have nothing to do.
#include "opengl2renderer.h"

#include "core/apperrors.h"

namespace zyr {

namespace {

// Two messages go out: the name of the status, or its number if it is not listed, and then a
// closing line that carries the number in either case.
void ReportIncomplete(GLenum status) {
  switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
      ReportMessage("Error", __FILE__, __LINE__, "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT");
      break;
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
      ReportMessage("Error", __FILE__, __LINE__, "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT");
      break;
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT:
      ReportMessage("Error", __FILE__, __LINE__, "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER");
      break;
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT:
      ReportMessage("Error", __FILE__, __LINE__, "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER");
      break;
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT:
      ReportMessage("Error", __FILE__, __LINE__, "GL_FRAMEBUFFER_UNSUPPORTED");
      break;
    default: ReportMessage("Error", __FILE__, __LINE__, "Framebuffer error: %d", int(status)); break;
  }
  ReportMessage("Error", __FILE__, __LINE__, "CreateFrameBuffer error: %d", int(status));
}

}  // namespace

// The images are borrowed: DeleteFrameBuffer does not free them, and BindFrameBuffer reads the
// colour image again when the target is left, so they have to outlive the frame buffer. The
// binding that was in force is restored whether or not the new target is complete.
int OpenGL2Renderer::CreateFrameBuffer(RendererImage* colourImage, RendererImage* depthImage, int forceDepth,
                                       RendererFrameBuffer** slot) {
  if (!slot) return kRendererNullArgument;
  if (!gl.HasFrameBuffers()) {
    ReportMessage("Error", __FILE__, __LINE__, "Render targets are not supported by this graphics driver");
    return kRendererUnusable;
  }
  // A filled slot is replaced, not reused. The old target goes before the previous binding is read
  // below, because it may be the bound one; read earlier, that name would be deleted by the time
  // it is bound back.
  if (*slot) {
    DeleteFrameBuffer(*slot);
    *slot = nullptr;
  }
  auto* target = new OpenGL2FrameBuffer;
  target->colour = static_cast<OpenGL2Image*>(colourImage);
  target->depth = static_cast<OpenGL2Image*>(depthImage);
  target->flags = forceDepth ? uint32_t(OpenGL2FrameBuffer::kForceDepth) : 0;
  *slot = target;
  const GLuint previous = boundFrameBuffer ? boundFrameBuffer->frameBuffer : 0;

  gl.glGenFramebuffersEXT(1, &target->frameBuffer);
  gl.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target->frameBuffer);
  if (target->colour) {
    gl.glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                 target->colour->textureName, 0);
  } else {
    // A depth-only target has no colour attachment to draw to or read from, and leaving the
    // buffers at their default would make it incomplete. The setting belongs to the frame buffer
    // bound above, so the screen keeps its own.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
  // A depth image takes precedence over forceDepth; the renderbuffer is made only when there is no
  // such image.
  if (target->depth) {
    gl.glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                 target->depth->textureName, 0);
  } else if (forceDepth && target->colour) {
    // The depth storage takes the colour image's size; without a colour image there is none to
    // take, and the frame buffer is reported incomplete below.
    gl.glGenRenderbuffersEXT(1, &target->depthRenderBuffer);
    gl.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, target->depthRenderBuffer);
    gl.glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, GLsizei(target->colour->width),
                                GLsizei(target->colour->height));
    gl.glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                    target->depthRenderBuffer);
  }
  const GLenum status = gl.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
  // boundFrameBuffer has not changed meanwhile, so binding the previous name again brings OpenGL
  // back in step with it.
  gl.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, previous);
  if (status == GL_FRAMEBUFFER_COMPLETE_EXT) return 0;
  // The incomplete frame buffer stays in the slot for the caller to delete.
  ReportIncomplete(status);
  return kOpenGL2FrameBufferIncomplete;
}

int OpenGL2Renderer::DeleteFrameBuffer(RendererFrameBuffer* handle) {
  if (!handle) return kRendererNullArgument;
  auto* target = static_cast<OpenGL2FrameBuffer*>(handle);
  // Deleting the bound target falls back to the screen. The pointer has to be cleared too, since
  // BindFrameBuffer and CreateFrameBuffer would otherwise read through a freed object.
  if (target == boundFrameBuffer) {
    gl.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    boundFrameBuffer = nullptr;
  }
  if (target->frameBuffer) gl.glDeleteFramebuffersEXT(1, &target->frameBuffer);
  // This renderbuffer belongs to the target, unlike the attached images, and exists only when
  // CreateFrameBuffer had to supply the depth storage itself.
  if (target->depthRenderBuffer) gl.glDeleteRenderbuffersEXT(1, &target->depthRenderBuffer);
  delete target;
  return 0;
}

// A null handle selects the screen. Binding the target that is already bound returns early, so its
// mipmaps are not rebuilt then.
int OpenGL2Renderer::BindFrameBuffer(void*, RendererFrameBuffer* handle) {
  auto* target = static_cast<OpenGL2FrameBuffer*>(handle);
  if (target == boundFrameBuffer) return 0;
  // A render target's mipmaps follow what was drawn into it.
  OpenGL2Image* drawn = boundFrameBuffer ? boundFrameBuffer->colour : nullptr;
  // The mipmaps are built on leaving the target, when drawing into it has ended; until then its
  // smaller levels still show the earlier content. This leaves the image bound to unit 0.
  if (drawn && (drawn->flags & OpenGL2Image::kGeneratedMipmaps) && gl.glGenerateMipmap) {
    BindImageForEdit(drawn);
    gl.glGenerateMipmap(GL_TEXTURE_2D);
  }
  gl.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target ? target->frameBuffer : 0);
  boundFrameBuffer = target;
  return 0;
}

void OpenGL2Renderer::SetFrameBufferShadowMap(RendererFrameBuffer*) {}
void OpenGL2Renderer::BeginShadowMap(RendererFrameBuffer*) {}
void OpenGL2Renderer::BeginShadowMapCascade(RendererFrameBuffer*, RendererFrameBuffer*, RendererFrameBuffer*,
                                            RendererFrameBuffer*) {}
void OpenGL2Renderer::EndShadowMap(RendererFrameBuffer*) {}
void OpenGL2Renderer::EndShadowMapCascade(RendererFrameBuffer*, RendererFrameBuffer*, RendererFrameBuffer*,
                                          RendererFrameBuffer*) {}

}  // namespace zyr
