// The engine-wide registries, one per kind of object. They are static objects: built before the
// entry point runs and torn down by the runtime's exit processing. Deleting the registered
// objects is always the owner's work (loop GetFirst/GetNext, delete each, then ClearAll).
#pragma once

#include "core/cidregistry.h"

class b2Joint;

namespace zyr {

class BroadcastListener;
class c3DParticleEmitter;
class cCamera;
class cEditBox;
class cFile;
class cFileNameRecord;
class cFont;
class cHTTPConnection;
class cImage;
class cMemblock;
class cNetwork;
class cNetworkListener;
class cNetworkMessage;
class cObject3D;
class cParticleEmitter;
class cPhysicsForce;
class cPointLight;
class cRawFolder;
class cSoundInst;
class cSprite;
class cText;
class cZipWriter;
class CharacterController;
class Joint;
class RagDoll;
class Ray;
class RigidBody;
class Skeleton2D;
class StaticPlane;
class Tween;
class TweenChain;
class UDPSocket;
class Vector;
class ZYRMusicOGG;
class ZYRShader;
class ZYRSocket;

// Known on-disk file names for the path-case check, keyed by the lower-cased path.
extern cIdRegistry<cFileNameRecord> knownFileNameRegistry;

extern cIdRegistry<c3DParticleEmitter> particleEmitter3DRegistry;
extern cIdRegistry<BroadcastListener> broadcastListenerRegistry;
extern cIdRegistry<cCamera> cameraRegistry;
extern cIdRegistry<cEditBox> editBoxRegistry;
extern cIdRegistry<cFile> fileRegistry;
extern cIdRegistry<cRawFolder> folderRegistry;
extern cIdRegistry<cFont> fontRegistry;
extern cIdRegistry<cPhysicsForce> physicsForceRegistry;
extern cIdRegistry<cHTTPConnection> httpConnectionRegistry;
extern cIdRegistry<cImage> imageRegistry;
extern cIdRegistry<b2Joint> physicsJoint2DRegistry;
extern cIdRegistry<cMemblock> memblockRegistry;
extern cIdRegistry<ZYRMusicOGG> musicOGGRegistry;
extern cIdRegistry<cNetworkMessage> networkMessageRegistry;
extern cIdRegistry<cNetwork> networkRegistry;
extern cIdRegistry<cObject3D> object3DRegistry;
extern cIdRegistry<cParticleEmitter> particleEmitterRegistry;
extern cIdRegistry<cPointLight> pointLightRegistry;
extern cIdRegistry<ZYRShader> shaderRegistry;
extern cIdRegistry<Skeleton2D> skeleton2DRegistry;
extern cIdRegistry<ZYRSocket> socketRegistry;
extern cIdRegistry<cNetworkListener> socketListenerRegistry;
extern cIdRegistry<cSprite> spriteRegistry;
extern cIdRegistry<cText> textRegistry;
extern cIdRegistry<TweenChain> tweenChainRegistry;
extern cIdRegistry<Tween> tweenRegistry;
extern cIdRegistry<UDPSocket> udpListenerRegistry;
extern cIdRegistry<cZipWriter> zipWriterRegistry;
extern cIdRegistry<cSoundInst> soundInstanceRegistry;

// 3D physics.
extern cIdRegistry<CharacterController> characterControllers3D;
extern cIdRegistry<Joint> joints3D;
extern cIdRegistry<RagDoll> ragDolls3D;
extern cIdRegistry<Ray> rays3D;
extern cIdRegistry<RigidBody> rigidBodies3D;
extern cIdRegistry<StaticPlane> staticPlanes3D;
extern cIdRegistry<Vector> vectors3D;

// Deletes every registered object, then empties the registry (its issued IDs start again
// above 100000). For the kinds whose destructors do all the rest.
template <class T>
void DeleteAllRegistered(cIdRegistry<T>& registry) {
  for (T* item = registry.GetFirst(); item; item = registry.GetNext()) delete item;
  registry.ClearAll();
}

}  // namespace zyr
