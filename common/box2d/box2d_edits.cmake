# The engine's changes to Box2D 2.4.1, applied at configure time to the tree extracted into
# ZYR_BOX2D_TREE. Each edit names an anchor that must occur exactly as often as stated (once
# unless a count is given), so a different source fails the configure step instead of building
# something else.

function(zyr_box2d_edit file anchor replacement)
  set(expected 1)
  if(ARGC GREATER 3)
    set(expected ${ARGV3})
  endif()
  file(READ ${ZYR_BOX2D_TREE}/${file} text)
  string(REPLACE "${anchor}" "" stripped "${text}")
  string(LENGTH "${text}" text_length)
  string(LENGTH "${stripped}" stripped_length)
  string(LENGTH "${anchor}" anchor_length)
  math(EXPR found "(${text_length} - ${stripped_length}) / ${anchor_length}")
  if(NOT found EQUAL expected)
    message(FATAL_ERROR "Box2D edit: ${file}: anchor found ${found} times, expected ${expected}:\n${anchor}")
  endif()
  string(REPLACE "${anchor}" "${replacement}" text "${text}")
  file(WRITE ${ZYR_BOX2D_TREE}/${file} "${text}")
endfunction()

# Replaces everything from the begin anchor to the end of the end anchor; both occur once.
function(zyr_box2d_edit_range file begin end replacement)
  file(READ ${ZYR_BOX2D_TREE}/${file} text)
  foreach(anchor "${begin}" "${end}")
    string(FIND "${text}" "${anchor}" first)
    string(FIND "${text}" "${anchor}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
      message(FATAL_ERROR "Box2D edit: ${file}: anchor missing or not unique:\n${anchor}")
    endif()
  endforeach()
  string(FIND "${text}" "${begin}" from)
  string(FIND "${text}" "${end}" to)
  string(LENGTH "${end}" end_length)
  math(EXPR to "${to} + ${end_length}")
  if(to LESS from)
    message(FATAL_ERROR "Box2D edit: ${file}: range ends before it begins")
  endif()
  string(SUBSTRING "${text}" 0 ${from} head)
  string(SUBSTRING "${text}" ${to} -1 tail)
  file(WRITE ${ZYR_BOX2D_TREE}/${file} "${head}${replacement}${tail}")
endfunction()

# The engine's world, island and stack allocator take the place of the library's.
file(REMOVE
  ${ZYR_BOX2D_TREE}/include/box2d/b2_world.h
  ${ZYR_BOX2D_TREE}/include/box2d/b2_stack_allocator.h
  ${ZYR_BOX2D_TREE}/src/dynamics/b2_island.h
  ${ZYR_BOX2D_TREE}/src/dynamics/b2_island.cpp
  ${ZYR_BOX2D_TREE}/src/dynamics/b2_world.cpp
  ${ZYR_BOX2D_TREE}/src/common/b2_stack_allocator.cpp
  ${ZYR_BOX2D_TREE}/src/rope/b2_rope.cpp)
zyr_box2d_edit(include/box2d/box2d.h "#include \"b2_world.h\"" "#include \"dynamics/b2world.h\"")
foreach(file src/dynamics/b2_body.cpp src/dynamics/b2_fixture.cpp src/dynamics/b2_contact.cpp
             src/dynamics/b2_joint.cpp)
  zyr_box2d_edit(${file} "#include \"box2d/b2_world.h\"" "#include \"dynamics/b2world.h\"")
endforeach()

# The world keeps a flags word; a new fixture sets its new-fixture bit.
zyr_box2d_edit(src/dynamics/b2_body.cpp "m_world->m_newContacts = true;"
  "m_world->m_flags |= b2World::e_newFixture;" 3)

# The body's island bit gets a byte of its own: the island search reads it while workers clear
# awake bits of other bodies in the flags word.
zyr_box2d_edit(include/box2d/b2_body.h "\t\te_islandFlag\t\t= 0x0001,\n" "")
zyr_box2d_edit(include/box2d/b2_body.h "\tuint16 m_flags;\n"
  "\tuint16 m_flags;\n\tbool m_islandFlag;\n")
zyr_box2d_edit(src/dynamics/b2_body.cpp "\tm_flags = 0;\n" "\tm_flags = 0;\n\tm_islandFlag = false;\n")

# A body remembers where its fixtures were last synchronised, so that the world can skip bodies
# that have not moved since. Proxies made, or moved by anything else, clear the mark.
zyr_box2d_edit(include/box2d/b2_body.h "#include \"b2_shape.h\"\n"
  "#include \"b2_shape.h\"\n#include \"dynamics/b2syncedpose.h\"\n")
zyr_box2d_edit(include/box2d/b2_body.h "\tuint16 m_flags;\n\tbool m_islandFlag;\n"
  "\tuint16 m_flags;\n\tbool m_islandFlag;\n\tbool m_fixturesSynced;\n\tb2Body* m_prev;\n\tb2Body* m_next;\n\tb2SyncedPose m_syncedPose;\n")
# The step walks the body list several times, mostly past sleeping bodies: the link shares the
# first cache line with the type and flags that each walk tests.
zyr_box2d_edit(include/box2d/b2_body.h "\tb2World* m_world;\n\tb2Body* m_prev;\n\tb2Body* m_next;\n" "\tb2World* m_world;\n")
zyr_box2d_edit(include/box2d/b2_body.h "\tvoid SetAwake(bool flag);\n"
  "\tvoid SetAwake(bool flag);\n\n\t/// The shapes of the fixtures were changed in place: the next step moves their proxies even\n\t/// when the body stands where it stood.\n\tvoid ShapesChangedInPlace() { m_fixturesSynced = false; }\n")
zyr_box2d_edit(src/dynamics/b2_body.cpp "\tm_flags = 0;\n\tm_islandFlag = false;\n"
  "\tm_flags = 0;\n\tm_islandFlag = false;\n\tm_fixturesSynced = false;\n")
zyr_box2d_edit(src/dynamics/b2_body.cpp "\t\tfixture->CreateProxies(broadPhase, m_xf);\n"
  "\t\tfixture->CreateProxies(broadPhase, m_xf);\n\t\tm_fixturesSynced = false;\n")
zyr_box2d_edit(src/dynamics/b2_body.cpp "\t\t\tf->CreateProxies(broadPhase, m_xf);\n"
  "\t\t\tf->CreateProxies(broadPhase, m_xf);\n\t\t\tm_fixturesSynced = false;\n")
zyr_box2d_edit(src/dynamics/b2_body.cpp "\t\tf->Synchronize(broadPhase, m_xf, m_xf);\n\t}\n"
  "\t\tf->Synchronize(broadPhase, m_xf, m_xf);\n\t}\n\tm_fixturesSynced = false;\n")
zyr_box2d_edit_range(src/dynamics/b2_body.cpp "void b2Body::SynchronizeFixtures()\n{\n"
  "\t\t\tf->Synchronize(broadPhase, m_xf, m_xf);\n\t\t}\n\t}\n}\n"
  "void b2Body::SynchronizeFixtures()
{
	b2BroadPhase* broadPhase = &m_world->m_contactManager.m_broadPhase;
	if (!(m_flags & b2Body::e_awakeFlag))
	{
		for (b2Fixture* f = m_fixtureList; f; f = f->m_next)
			f->Synchronize(broadPhase, m_xf, m_xf);
		m_fixturesSynced = false;
		return;
	}

	b2Transform xf1;
	xf1.q.Set(m_sweep.a0);
	xf1.p = m_sweep.c0 - b2Mul(xf1.q, m_sweep.localCenter);
	// Bounds that are not finite numbers move their proxies every time. Their sum is finite only
	// when all four are.
	bool finite = true;
	for (b2Fixture* f = m_fixtureList; f; f = f->m_next)
	{
		f->Synchronize(broadPhase, xf1, m_xf);
		for (int32 i = 0; i < f->m_proxyCount; ++i)
		{
			const b2AABB& aabb = f->m_proxies[i].aabb;
			finite = finite && std::isfinite(aabb.lowerBound.x + aabb.lowerBound.y + aabb.upperBound.x + aabb.upperBound.y);
		}
	}
	m_fixturesSynced = finite;
	m_syncedPose = {m_xf, m_sweep.localCenter, m_sweep.c0, m_sweep.a0};
}
")

# A body takes four whole cache lines: the first holds the type, flags and links that every walk
# over the body list reads (and the pose its fixtures were last synchronised at), the second the
# transform and sweep that the solver moves. The small-object allocator's chunks start on a cache
# line (free() takes them back as before), so its blocks of a multiple of 64 bytes keep the lines.
zyr_box2d_edit(include/box2d/b2_body.h "class B2_API b2Body\n" "class B2_API alignas(64) b2Body\n")
zyr_box2d_edit(src/common/b2_block_allocator.cpp "#include <stddef.h>\n" "#include <stddef.h>\n#include <stdlib.h>\n")
zyr_box2d_edit(src/common/b2_block_allocator.cpp "\t\tchunk->blocks = (b2Block*)b2Alloc(b2_chunkSize);\n"
  "\t\tchunk->blocks = (b2Block*)aligned_alloc(64, b2_chunkSize);\n")

# The world counts the changes of its bodies' masses, inertias and centres of mass, so that what is
# derived from them is computed again only after one.
zyr_box2d_edit(src/dynamics/b2_body.cpp "\t// Compute mass data from shapes. Each shape has its own density.\n"
  "\t++m_world->m_massChanges;\n\t// Compute mass data from shapes. Each shape has its own density.\n")
zyr_box2d_edit(src/dynamics/b2_body.cpp "\tm_mass = massData->mass;\n" "\t++m_world->m_massChanges;\n\tm_mass = massData->mass;\n")

# Setting mass data keeps the rotational inertia at 0.00001 or more.
zyr_box2d_edit(src/dynamics/b2_body.cpp
  "m_I = massData->I - m_mass * b2Dot(massData->center, massData->center);\n\t\tb2Assert(m_I > 0.0f);"
  "m_I = b2Max(massData->I - m_mass * b2Dot(massData->center, massData->center), 0.00001f);")

# Solver indices of static bodies come from the island's own table, since one static body can be
# part of several islands solved at the same time.
zyr_box2d_edit(include/box2d/b2_body.h "class b2Fixture;\n" "class b2Fixture;\nstruct b2StaticBodyEntry;\n")
zyr_box2d_edit(include/box2d/b2_body.h "\tfriend class b2Island;\n"
  "\tfriend class b2Island;\n\tfriend int32 b2SolverIndex(const b2Body* body, const b2StaticBodyEntry* table, int32 count);\n")
zyr_box2d_edit(include/box2d/b2_time_step.h "struct B2_API b2SolverData\n"
  "struct b2StaticBodyEntry;\n\nstruct B2_API b2SolverData\n")
zyr_box2d_edit(include/box2d/b2_time_step.h "\tb2Velocity* velocities;\n};\n"
  "\tb2Velocity* velocities;\n\tconst b2StaticBodyEntry* staticBodies;\t// sorted by address; none: island indices only\n\tint32 staticBodyCount;\n};\n\n#include \"dynamics/b2staticbodytable.h\"\n")
foreach(joint distance revolute prismatic pulley gear wheel weld friction)
  zyr_box2d_edit(src/dynamics/b2_${joint}_joint.cpp "\tm_indexA = m_bodyA->m_islandIndex;\n\tm_indexB = m_bodyB->m_islandIndex;\n"
    "\tm_indexA = b2SolverIndex(m_bodyA, data);\n\tm_indexB = b2SolverIndex(m_bodyB, data);\n")
endforeach()
zyr_box2d_edit(src/dynamics/b2_gear_joint.cpp "\tm_indexC = m_bodyC->m_islandIndex;\n\tm_indexD = m_bodyD->m_islandIndex;\n"
  "\tm_indexC = b2SolverIndex(m_bodyC, data);\n\tm_indexD = b2SolverIndex(m_bodyD, data);\n")

# The contact solver takes any allocator and the static-body table; construction only allocates
# its constraints, Initialize fills them (on the worker that solves the island).
zyr_box2d_edit(src/dynamics/b2_contact_solver.h "class b2StackAllocator;\n" "class b2Allocator;\nstruct b2StaticBodyEntry;\n")
zyr_box2d_edit(src/dynamics/b2_contact_solver.h "\tb2StackAllocator* allocator;\n"
  "\tconst b2StaticBodyEntry* staticBodies;\t// sorted by address; none: island indices only\n\tint32 staticBodyCount;\n\tb2Allocator* allocator;\n")
zyr_box2d_edit(src/dynamics/b2_contact_solver.h "\tb2StackAllocator* m_allocator;\n"
  "\tb2Allocator* m_allocator;\n\tconst b2StaticBodyEntry* m_staticBodies;\n\tint32 m_staticBodyCount;\n")
zyr_box2d_edit(src/dynamics/b2_contact_solver.h "\t~b2ContactSolver();\n"
  "\t~b2ContactSolver();\n\n\tvoid Initialize();\n")
zyr_box2d_edit(src/dynamics/b2_contact_solver.cpp
  "#include \"box2d/b2_stack_allocator.h\"\n#include \"box2d/b2_world.h\"\n"
  "#include \"common/b2allocator.h\"\n")
zyr_box2d_edit(src/dynamics/b2_contact_solver.cpp
  "\tm_contacts = def->contacts;\n\n\t// Initialize position independent portions of the constraints.\n"
  "\tm_contacts = def->contacts;\n\tm_staticBodies = def->staticBodies;\n\tm_staticBodyCount = def->staticBodyCount;\n}\n\nvoid b2ContactSolver::Initialize()\n{\n\t// Initialize position independent portions of the constraints.\n")
# The position constraint takes the index the velocity constraint looked up.
foreach(side A B)
  zyr_box2d_edit(src/dynamics/b2_contact_solver.cpp "vc->index${side} = body${side}->m_islandIndex;"
    "vc->index${side} = b2SolverIndex(body${side}, m_staticBodies, m_staticBodyCount);")
  zyr_box2d_edit(src/dynamics/b2_contact_solver.cpp "pc->index${side} = body${side}->m_islandIndex;"
    "pc->index${side} = vc->index${side};")
endforeach()

# A fixture can use a shape without copying or owning it.
zyr_box2d_edit(include/box2d/b2_fixture.h "\tconst b2Shape* shape;\n"
  "\tconst b2Shape* shape;\n\n\t/// Clone the shape (the fixture owns the copy); when false the fixture uses the shape\n\t/// itself, which must outlive the fixture.\n\tbool copyShape;\n")
zyr_box2d_edit(include/box2d/b2_fixture.h "\t\tshape = nullptr;\n" "\t\tshape = nullptr;\n\t\tcopyShape = true;\n")
zyr_box2d_edit(include/box2d/b2_fixture.h "\tbool m_isSensor;\n" "\tbool m_isSensor;\n\tbool m_ownsShape;\n")
zyr_box2d_edit(src/dynamics/b2_fixture.cpp "\tm_shape = def->shape->Clone(allocator);\n"
  "\tm_ownsShape = def->copyShape;\n\tm_shape = m_ownsShape ? def->shape->Clone(allocator) : const_cast<b2Shape*>(def->shape);\n")
zyr_box2d_edit(src/dynamics/b2_fixture.cpp "\tm_proxies = nullptr;\n\n\t// Free the child shape.\n"
  "\tm_proxies = nullptr;\n\n\tif (!m_ownsShape)\n\t{\n\t\tm_shape = nullptr;\n\t\treturn;\n\t}\n\n\t// Free the child shape.\n")

# A polygon keeps its vertices in the order given: no welding, no hull.
zyr_box2d_edit_range(src/collision/b2_polygon_shape.cpp
  "\tint32 n = b2Min(count, b2_maxPolygonVertices);\n\n\t// Perform welding"
  "\t\tm_vertices[i] = ps[hull[i]];\n\t}\n"
  "\tint32 m = b2Min(count, b2_maxPolygonVertices);\n\tm_count = m;\n\tfor (int32 i = 0; i < m; ++i)\n\t{\n\t\tm_vertices[i] = vertices[i];\n\t}\n")

# The rope joint is the engine's own.
zyr_box2d_edit(src/dynamics/b2_joint.cpp "#include \"dynamics/b2world.h\"\n"
  "#include \"dynamics/b2world.h\"\n#include \"dynamics/b2ropejoint.h\"\n")
zyr_box2d_edit(src/dynamics/b2_joint.cpp
  "\t\t\tjoint = new (mem) b2MotorJoint(static_cast<const b2MotorJointDef*>(def));\n"
  "\t\t\tjoint = new (mem) b2MotorJoint(static_cast<const b2MotorJointDef*>(def));\n\t\t}\n\t\tbreak;\n\n\tcase e_ropeJoint:\n\t\t{\n\t\t\tvoid* mem = allocator->Allocate(sizeof(b2RopeJoint));\n\t\t\tjoint = new (mem) b2RopeJoint(static_cast<const b2RopeJointDef*>(def));\n")
zyr_box2d_edit(src/dynamics/b2_joint.cpp "\t\tallocator->Free(joint, sizeof(b2MotorJoint));\n"
  "\t\tallocator->Free(joint, sizeof(b2MotorJoint));\n\t\tbreak;\n\n\tcase e_ropeJoint:\n\t\tallocator->Free(joint, sizeof(b2RopeJoint));\n")

# The call counters of the distance and time-of-impact routines count per thread: worlds stepped
# side by side, each on a thread of its own, would race on them. Nothing reads them.
zyr_box2d_edit(src/collision/b2_distance.cpp "B2_API int32 b2_gjkCalls" "thread_local int32 b2_gjkCalls")
foreach(declaration "float b2_toiTime" "int32 b2_toiCalls" "int32 b2_toiRootIters")
  zyr_box2d_edit(src/collision/b2_time_of_impact.cpp "B2_API ${declaration}" "thread_local ${declaration}")
endforeach()

# The table of contact types, shared by every world, is made at the program's first contact; worlds
# that find their first contacts side by side on threads of their own make it once.
zyr_box2d_edit(src/dynamics/b2_contact.cpp
  "\tif (s_initialized == false)\n\t{\n\t\tInitializeRegisters();\n\t\ts_initialized = true;\n\t}\n"
  "\tstatic const bool registered = (InitializeRegisters(), s_initialized = true);\n\t(void)registered;\n")

# The library's own collision test builds a box from corners in crossed order; the in-order Set
# takes them as given, so the test lists them around the box.
zyr_box2d_edit(unit-test/collision_test.cpp
  "\t\tvertices[2].Set(center.x - hx, center.y + hy);\n\t\tvertices[3].Set(center.x + hx, center.y + hy);\n"
  "\t\tvertices[2].Set(center.x + hx, center.y + hy);\n\t\tvertices[3].Set(center.x - hx, center.y + hy);\n")

# Destroying a joint reads its type before the destructor ends its lifetime, not after.
zyr_box2d_edit(src/dynamics/b2_joint.cpp "\tjoint->~b2Joint();\n\tswitch (joint->m_type)\n"
  "\tconst b2JointType type = joint->m_type;\n\tjoint->~b2Joint();\n\tswitch (type)\n")

# A box that is not finite (a body whose position, angle or velocity is no number or infinite)
# enters the tree as the empty box: it overlaps nothing and drops out of every box that encloses
# it, so the body meets no other body, its contacts end, and the tree's other boxes stay finite.
zyr_box2d_edit(src/collision/b2_dynamic_tree.cpp
  "// Create a proxy in the tree as a leaf node."
  "static void b2KeepFinite(b2AABB& aabb)
{
	if (aabb.lowerBound.IsValid() && aabb.upperBound.IsValid())
		return;
	aabb.lowerBound.Set(b2_maxFloat, b2_maxFloat);
	aabb.upperBound.Set(-b2_maxFloat, -b2_maxFloat);
}

// Create a proxy in the tree as a leaf node.")
zyr_box2d_edit(src/collision/b2_dynamic_tree.cpp
  "\tm_nodes[proxyId].aabb.upperBound = aabb.upperBound + r;\n"
  "\tm_nodes[proxyId].aabb.upperBound = aabb.upperBound + r;\n\tb2KeepFinite(m_nodes[proxyId].aabb);\n")
zyr_box2d_edit(src/collision/b2_dynamic_tree.cpp
  "\tconst b2AABB& treeAABB = m_nodes[proxyId].aabb;\n"
  "\tb2KeepFinite(fatAABB);\n\tconst b2AABB& treeAABB = m_nodes[proxyId].aabb;\n")
