#include "sysinfo/MachineIdentity.h"

#include <windows.h>

#include "platform/RegKey.h"
#include "sysinfo/Wmi.h"
#include "sysinfo/WmiTexts.h"

namespace {

std::string readMachineGuid()
{
    // Windows keeps the value in the 64-bit view only: a 32-bit process would
    // find the key in its own view empty.
    const RegKey key = RegKey::open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Cryptography",
                                    KEY_QUERY_VALUE | ViewAccess(RegistryView::Bits64));
    if (!key.isOpen()) return {};
    return key.readString("MachineGuid").value_or(std::string());
}

} // namespace

MachineIdentity ReadMachineIdentity()
{
    MachineIdentity identity;
    identity.uuid = SystemUuidText(WmiQueryOneValue("SELECT UUID FROM Win32_ComputerSystemProduct", "UUID"));
    identity.machineGuid = readMachineGuid();
    // A workgroup machine gives its workgroup's name here.
    identity.domain = WmiQueryOneValue("SELECT Domain FROM Win32_ComputerSystem", "Domain");
    return identity;
}
