// The workbench script. The host runtime comes first: everything after it may talk to the host.
import './runtime/host';
