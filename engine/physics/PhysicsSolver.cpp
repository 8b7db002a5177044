/*
 * Reserves the solver's working arrays once, in the constructor, from the three room constants of
 * the class; a step that needs more still works, as Bullet's arrays grow on demand.
 */
#include "engine/physics/PhysicsSolver.h"

namespace engine {

PhysicsSolver::PhysicsSolver() {
    m_tmpSolverBodyPool.reserve(BODY_ROOM);
    m_tmpSolverContactConstraintPool.reserve(CONTACT_ROOM);
    m_orderTmpConstraintPool.reserve(CONTACT_ROOM);
    // One or two friction rows per contact.
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * CONTACT_ROOM);
    m_orderFrictionConstraintPool.reserve(2 * CONTACT_ROOM);
    // Ragdolls' joints.
    m_tmpSolverNonContactConstraintPool.reserve(JOINT_ROOM);
    m_orderNonContactConstraintPool.reserve(JOINT_ROOM);
    m_tmpConstraintSizesPool.reserve(JOINT_ROOM);
}

}  // namespace engine
