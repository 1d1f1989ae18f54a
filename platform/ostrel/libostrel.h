#ifndef KESTRUNE_PLATFORM_OSTREL_LIBOSTREL_H
#define KESTRUNE_PLATFORM_OSTREL_LIBOSTREL_H
/*
 * libostrel: the tunnel core as the extension drives it, through plain C.
 *
 * This build is a stand-in for the real core. It parses the configuration,
 * reports the tunnel options the extension applies, keeps services with ids,
 * logs and calls the platform back from a thread of its own, and can be told to
 * fail. It moves no packets: the tunnel descriptor handed to NewService is
 * remembered and logged, never read or written.
 *
 * Texts cross as NUL-terminated UTF-8. Every text this library returns belongs
 * to the caller, who copies it and gives it back with FreeString. A null text
 * means success or "nothing".
 *
 * Configuration (a JSON object; other keys pass unnoticed):
 *   "inbounds": list of objects with a text "type". Exactly one of type "tun"
 *     is needed for tunnel options and services. Its keys:
 *       "mtu"            integer 576..65535, default 1500
 *       "auto_route"     boolean, default false
 *       "address"        text or list of texts, CIDR ("172.19.0.1/30",
 *                        "fdfe::1/126"); IPv4 and IPv6 entries are told apart
 *       "route_address"  text or list of texts, CIDR routes into the tunnel
 *       "dns_server"     text, an IP address: the tunnel's DNS server
 *       "platform": {"http_proxy": {"enabled": boolean, "server": text,
 *                                   "server_port": integer 0..65535}}
 *   "route": {"rules": [...]}: a rule holding "wifi_ssid" or "wifi_bssid"
 *     makes ServiceNeedWIFIState answer true.
 *   "x_test_faults": object for tests: calls that fail on purpose. Keys
 *     "get_tunnel_options", "new_service", "service_start", "service_close";
 *     each value is either an integer N (the first N calls fail) or a list of
 *     1-based call numbers that fail (e.g. [2, 4]). Calls are counted per
 *     operation and per configuration text (ServiceStart and ServiceClose count
 *     under the configuration their service was created with), so an
 *     extension's start attempts n = 1, 2, ... are calls n. An injected failure
 *     reads "injected fault: <Operation> call <n>". An injected ServiceClose
 *     failure still closes the service (its record is about to go).
 *     OstrelResetTestState sets every counter back to 0.
 *   A configuration that breaks these rules is refused with a readable error.
 *
 * Tunnel options (GetTunnelOptions), a compact JSON object:
 *   "mtu", "autoRoute", "inet4Address", "inet4RouteAddress", "inet6Address",
 *   "inet6RouteAddress" (lists of CIDR texts), "httpProxyEnabled", and when
 *   known "dnsServerAddress"; "httpProxyServer" and "httpProxyServerPort" when
 *   the proxy is enabled.
 *
 * Callbacks: ServiceStart makes the core thread log the start through
 * writeLog and call startInterfaceMonitor(id); ServiceClose makes it call
 * stopInterfaceMonitor(id) and log the close, and returns only when the core
 * thread has finished with the service's record, so the record may go right
 * after. Callbacks must therefore not wait for the thread that calls
 * ServiceClose. LibostrelUpdateDefaultInterface is logged through writeLog.
 */
#include <stdbool.h>
#include <stdint.h>

#if defined(OSTREL_BUILDING)
#define OSTREL_API __attribute__((visibility("default")))
#else
#define OSTREL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Filled by the platform; the core reads it, never writes it. Every function
 * pointer may be null. Texts handed back by the platform stay the platform's:
 * the core copies them and never frees them. */
typedef struct PlatformInterface {
    int32_t underNetworkExtension;
    int32_t includeAllNetworks;
    int32_t useProcFS;
    int32_t usePlatformAutoDetectInterfaceControl;
    void (*writeLog)(const char* message);
    int32_t (*findConnectionOwner)(int32_t ipProtocol, const char* sourceAddress, int32_t sourcePort,
                                   const char* destinationAddress, int32_t destinationPort);
    const char* (*packageNameByUid)(int32_t uid);
    int32_t (*uidByPackageName)(const char* packageName);
    int32_t (*startInterfaceMonitor)(int64_t serviceID);
    int32_t (*stopInterfaceMonitor)(int64_t serviceID);
    int32_t (*autoDetectInterfaceControl)(int32_t fd);
    void (*sendNotification)(const char* notification);
    const char* (*readWifiState)(void);
    void (*clearDnsCache)(void);
    const char* (*getInterfaces)(void);
} PlatformInterface;

/* Paths: the base directory (must exist), the working directory (created with
 * its parents) and the temporary directory; the two integers are reserved (0). */
OSTREL_API char* Setup(const char* basePath, const char* workingPath, const char* tempPath, int32_t reserved1,
                       int32_t reserved2);
/* Appends the process's standard error to the file from now on. */
OSTREL_API char* RedirectStderr(const char* path);
/* 1 asks the core to keep its memory low; 0 lifts that. */
OSTREL_API void SetMemoryLimit(int32_t enabled);
/* Forgets the last error (see LibostrelGetLastError). */
OSTREL_API void ClearServiceError(void);
/* format must be 1. On success *options receives the options JSON. */
OSTREL_API char* GetTunnelOptions(const char* configContent, int32_t format, char** options);
/* Gives an id > 0, or 0 with the reason in LibostrelGetLastError. The record
 * must stay alive as long as the service. */
OSTREL_API int64_t NewService(const char* configContent, int32_t tunnelFd, const PlatformInterface* platform);
/* The text of the last failed call, or null. */
OSTREL_API char* LibostrelGetLastError(void);
OSTREL_API char* ServiceStart(int64_t serviceID);
OSTREL_API char* ServiceClose(int64_t serviceID);
OSTREL_API void ServicePause(int64_t serviceID);
OSTREL_API void ServiceWake(int64_t serviceID);
OSTREL_API bool ServiceNeedWIFIState(int64_t serviceID);
/* The name "" with index -1 means no usable network. */
OSTREL_API void LibostrelUpdateDefaultInterface(int64_t serviceID, const char* interfaceName,
                                                int32_t interfaceIndex, bool isExpensive, bool isConstrained);
/* Gives back a text this library returned; null and unknown pointers are ignored. */
OSTREL_API void FreeString(char* text);

/* Test hooks. */
/* Texts returned and not yet given back. */
OSTREL_API int64_t OstrelLiveStringCount(void);
/* The last SetMemoryLimit value, -1 before any call. */
OSTREL_API int32_t OstrelMemoryLimit(void);
/* 0 unknown id, 1 created, 2 started, 3 paused (started and asleep), 4 closed. */
OSTREL_API int32_t OstrelServiceState(int64_t serviceID);
/* Forgets the fault call counters, the last error and the memory limit. */
OSTREL_API void OstrelResetTestState(void);

#ifdef __cplusplus
}
#endif

#endif
