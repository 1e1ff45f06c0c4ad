// App security of the sample: user roles, their module roles, the settings and the demo users.
import { pbkdf2Sync, randomBytes } from 'node:crypto';

// The same record the stand-in writes: the demo users' passwords exist only as salted hashes.
export function hashPassword(password) {
  const salt = randomBytes(16);
  const iterations = 120000;
  return {
    scheme: 'pbkdf2-sha256',
    iterations,
    salt: salt.toString('hex'),
    hash: pbkdf2Sync(password, salt, iterations, 32, 'sha256').toString('hex'),
  };
}

export const userRoles = [
  { name: 'Administrator', description: 'Manages users, settings and all data.', manageAll: true,
    moduleRoles: ['Sales.Administrator', 'Customers.Administrator', 'Inventory.Manager', 'Reporting.Analyst', 'Administration.Administrator', 'System.Administrator'] },
  { name: 'SalesRep', description: 'Enters orders for their customers.', manageAll: false,
    moduleRoles: ['Sales.SalesRep', 'Customers.User', 'Administration.User', 'System.User'] },
  { name: 'Warehouse', description: 'Books stock and sees the orders to ship.', manageAll: false,
    moduleRoles: ['Inventory.Clerk', 'Sales.Viewer', 'Administration.User', 'System.User'] },
  { name: 'Manager', description: 'Follows sales and stock.', manageAll: false,
    moduleRoles: ['Sales.Viewer', 'Reporting.Analyst', 'Inventory.Manager', 'Customers.User', 'Administration.User', 'System.User'] },
  { name: 'Guest', description: 'People who browse the catalogue without signing in.', manageAll: false, moduleRoles: ['System.User'] },
  { name: 'Support', description: 'For the support desk; its module roles are still to be chosen.', manageAll: false, moduleRoles: [] },
];

export function appJson(moduleNames) {
  return {
    format: 'qap-sample/1',
    name: 'OrderDesk',
    modules: moduleNames,
    security: {
      securityLevel: 'Production',
      strictMode: false,
      demoUsersEnabled: true,
      guestAccess: true,
      guestUserRole: 'Guest',
      adminUserRole: 'Administrator',
      userRoles,
      demoUsers: [
        { name: 'demo_administrator', userRoles: ['Administrator'] },
        { name: 'demo_sales', userRoles: ['SalesRep'] },
        { name: 'demo_warehouse', userRoles: ['Warehouse'] },
        { name: 'demo_manager', userRoles: ['Manager', 'SalesRep'] },
              // Nobody signs in to the sample, so each demo user gets a random password that is never
        // written anywhere but as its hash.
      ].map((user) => ({ ...user, password: hashPassword(randomBytes(12).toString('base64url')) })),
    },
  };
}
