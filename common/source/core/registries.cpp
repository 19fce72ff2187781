/*
 * Holds the single definition of each engine-wide registry, so that every user of the header
 * shares the same objects. Within this source they are constructed from top to bottom and
 * destroyed in the reverse order. The language fixes no such order against static objects of other
 * sources, so another static constructor or destructor must not count on a registry being alive. A
 * new kind needs its definition here and a matching extern declaration in the header.
 */
#include "core/registries.h"

namespace zyr {

cIdRegistry<cFileNameRecord> knownFileNameRegistry(256);

cIdRegistry<c3DParticleEmitter> particleEmitter3DRegistry(256);
cIdRegistry<BroadcastListener> broadcastListenerRegistry(16);
cIdRegistry<cCamera> cameraRegistry(32);
cIdRegistry<cEditBox> editBoxRegistry(128);
cIdRegistry<cFile> fileRegistry(512);
cIdRegistry<cRawFolder> folderRegistry(128);
cIdRegistry<cFont> fontRegistry(16);
cIdRegistry<cPhysicsForce> physicsForceRegistry(32);
cIdRegistry<cHTTPConnection> httpConnectionRegistry(32);
cIdRegistry<cImage> imageRegistry(512);
cIdRegistry<b2Joint> physicsJoint2DRegistry(1024);
cIdRegistry<cMemblock> memblockRegistry(512);
cIdRegistry<ZYRMusicOGG> musicOGGRegistry(64);
cIdRegistry<cNetworkMessage> networkMessageRegistry(64);
cIdRegistry<cNetwork> networkRegistry(16);
cIdRegistry<cObject3D> object3DRegistry(16384);
cIdRegistry<cParticleEmitter> particleEmitterRegistry(64);
cIdRegistry<cPointLight> pointLightRegistry(32);
cIdRegistry<ZYRShader> shaderRegistry(1024);
cIdRegistry<Skeleton2D> skeleton2DRegistry(128);
cIdRegistry<ZYRSocket> socketRegistry(64);
cIdRegistry<cNetworkListener> socketListenerRegistry(64);
cIdRegistry<cSprite> spriteRegistry(32768);
cIdRegistry<cText> textRegistry(1024);
cIdRegistry<TweenChain> tweenChainRegistry(512);
cIdRegistry<Tween> tweenRegistry(2048);
cIdRegistry<UDPSocket> udpListenerRegistry(32);
cIdRegistry<cZipWriter> zipWriterRegistry(16);
cIdRegistry<cSoundInst> soundInstanceRegistry(256);

// The 3D physics kinds all get the same constructor number, unlike those above, which range from
// 16 to 32768.
cIdRegistry<CharacterController> characterControllers3D(1024);
cIdRegistry<Joint> joints3D(1024);
cIdRegistry<RagDoll> ragDolls3D(1024);
cIdRegistry<Ray> rays3D(1024);
cIdRegistry<RigidBody> rigidBodies3D(1024);
cIdRegistry<StaticPlane> staticPlanes3D(1024);
cIdRegistry<Vector> vectors3D(1024);

}  // namespace zyr
