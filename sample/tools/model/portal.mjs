// The app "Order Desk" in the Mendix Portal: statuses, stories, epics and feedback.
const STORY_URL = 'https://sprintr.home.mendix.com/link/story/7c1e2f4a-58d3-4b8e-9a61-2f3c4d5e6f70';

export const app = {
  app: 'Order Desk',
  appId: '7c1e2f4a-58d3-4b8e-9a61-2f3c4d5e6f70',
  statuses: ['To do', 'In progress', 'In review', 'Done'],
};

let sort = 0;
function story(storyId, title, status, storyType, storyLevel, options = {}) {
  sort += 10;
  const out = { storyId, title, status, storyType, storyLevel };
  if (options.points !== undefined) out.storyPoints = options.points;
  if (options.description) out.descriptionPlain = options.description;
  out.sortId = options.sortId ?? sort;
  if (options.epic) out.epicId = options.epic;
  out.url = `${STORY_URL}/${storyId}`;
  out.tasks = (options.tasks ?? []).map(([taskTitle, isDone]) => ({ title: taskTitle, isDone: Boolean(isDone) }));
  return out;
}

export const stories = [
  story('S-101', 'Customers can cancel an open order', 'In progress', 'Feature', 'Active', {
    points: 5, epic: 'E-1',
    description: 'As a sales representative I want to cancel an order that has not shipped, so that the customer is not billed for it.\n\nAcceptance: only submitted and confirmed orders; the reason is kept.',
    tasks: [['Cancel request popup', true], ['Confirm microflow', false], ['Mail the customer', false]],
  }),
  story('S-102', 'Invoice total ignores discounts', 'To do', 'Bug', 'Active', { points: 3, description: 'An order with discount code SPRING10 is invoiced at the full price.', tasks: [['Reproduce with SPRING10', true]] }),
  story('S-103', 'Show stock per warehouse on the product page', 'In review', 'Feature', 'Active', { points: 8, tasks: [['Stock tab', true], ['Sort by warehouse', true]] }),
  story('S-104', 'Submit an order only when it has lines', 'Done', 'Feature', 'Active', { points: 3, epic: 'E-1', description: 'Submitting an empty order made an empty invoice later on.' }),
  story('S-105', 'Order list is slow with many orders', 'Blocked', 'Bug', 'Active', { points: 5, description: 'Waiting for the database index from operations.' }),
  story('S-106', 'Export invoices to accounting', 'In progress', 'Feature', 'Active', { points: 8, epic: 'E-2', sortId: 5, tasks: [['Export mapping', true], ['REST call', false], ['Retry through the task queue', false]] }),
  story('S-98', 'Order numbers start at 1000', 'Done', 'Feature', 'Active', { points: 1 }),
  story('S-107', 'Refunds for cancelled orders', 'To do', 'Feature', 'NextSprint', { points: 8, epic: 'E-1', description: 'When a paid order is cancelled, refund the customer.' }),
  story('S-108', 'Recount stock every night', 'To do', 'Feature', 'NextSprint', { points: 5 }),
  story('S-109', 'Password reset mail is not sent', 'To do', 'Bug', 'NextSprint', { points: 2 }),
  story('S-110', 'Customer categories with their own discount', 'To do', 'Feature', 'InRefinement', { description: 'Business customers and resellers get a standing discount.' }),
  story('S-111', 'Dashboard of sales per month', 'To do', 'Feature', 'InRefinement', { points: 13, epic: 'E-3' }),
  story('S-112', 'Bulk import of products from suppliers', 'To do', 'Feature', 'InRefinement', { points: 8, epic: 'E-2' }),
  story('S-113', 'Warn when stock falls below the reorder level', 'To do', 'Feature', 'Backlog', { points: 3 }),
  story('S-114', 'Dark mode for the order pages', 'To do', 'Feature', 'Backlog'),
  story('S-115', 'Typo in the cancel dialog', 'To do', 'Bug', 'Backlog', { points: 1, sortId: 1 }),
  story('S-116', 'Several addresses per customer', 'To do', 'Feature', 'Backlog', { points: 5, epic: 'E-3' }),
  story('S-117', 'Archive orders older than seven years', 'To do', 'Feature', 'Backlog'),
];

// Anyone in the app's team writes story texts; these hold markup, which the views show as text.
stories.push(
  story('S-97', '<img src=x onerror="document.title=\'ran\'">Escape <b>markup</b> in titles', 'To do', 'Bug', 'Backlog', {
    points: 1,
    description: '<script>document.title = "ran";</script>Shown as it was typed.',
  }),
);

export const epics = [
  { epicId: 'E-1', name: 'Order cancellation and refunds', objective: 'Customers can change their mind until an order ships, and get their money back.' },
  { epicId: 'E-2', name: 'Accounting integration', objective: 'Invoices reach accounting without anyone typing them in.' },
  { epicId: 'E-3', name: 'Customer insight', objective: '' },
  { epicId: 'E-4', name: 'Supplier portal', objective: 'Suppliers keep their own products and prices up to date.' },
];

const ENVIRONMENT = 'https://orderdesk-accp.mendixcloud.com';

export const feedback = [
  {
    uuid: '3f6b2c1e-8a4d-4f0b-9c2e-1d7a5b6c8e01', displayId: 17, subject: 'Cancel order does nothing',
    description: 'When I press "Cancel order" on an order that has already shipped, nothing happens.\nI expected a message that it cannot be cancelled.',
    status: 'Inbox', priority: { label: 'High', value: 3 }, issueType: 'Bug', tags: [{ label: 'orders' }, { label: 'cancel' }],
    page: 'Sales.Order_NewEdit', pageName: 'Edit order', activeUserRoles: 'SalesRep', environmentURL: ENVIRONMENT,
    browser: 'Firefox 128', screenSize: '1920x1080', submitterDisplayName: 'Mila de Vries', submitterEmail: 'mila.devries@orderdesk.example.com',
    submissionDate: '2025-05-12T09:14:00Z', files: ['feedback-17-screenshot.png', 'browser-console.txt'],
  },
  {
    uuid: '9a0c7d42-1e5f-4b3a-8d6c-2f4e6a8b0c12', displayId: 18, summary: 'Prices look wrong after a discount',
    description: 'The order total shows 10% off but the invoice has the full price.',
    status: 'Inbox', priority: 'Urgent', issueType: 'Bug',
    page: 'Sales.Order_List', pageName: 'Orders', activeUserRoles: 'SalesRep, Manager', environmentURL: ENVIRONMENT,
    browser: 'Chrome 125', screenSize: '1440x900', submitterDisplayName: 'Jeroen Bakker', submitterEmail: 'jeroen.bakker@orderdesk.example.com',
    submissionDate: '2025-05-13T14:02:00Z', files: ['feedback-18-screenshot.png', 'prices.csv'],
  },
  {
    uuid: '51d2e3f4-a5b6-4c7d-8e9f-0a1b2c3d4e23', displayId: 19,
    description: 'It would help to see the stock of all warehouses at once.\nNow I open each warehouse in turn.',
    status: 'Planned', priority: { label: 'Low', value: 1 }, issueType: 'Idea',
    page: 'Inventory.Product_Detail', pageName: 'Product', activeUserRoles: 'Warehouse', environmentURL: ENVIRONMENT,
    browser: 'Edge 124', screenSize: '1366x768', submitterDisplayName: 'Sam Peeters',
    submissionDate: '2025-05-02T07:45:00Z', storyId: 'S-103', storyUrl: `${STORY_URL}/S-103`, files: [],
  },
  {
    uuid: '7e8f9a0b-1c2d-4e3f-9a5b-6c7d8e9f0a34', displayId: 20, subject: 'Sign-in page is only in English',
    status: 'Inbox', priority: { label: 'Medium', value: 2 }, issueType: 'Question', pageName: 'Sign in',
    environmentURL: ENVIRONMENT, browser: 'Safari 17', screenSize: '390x844', submitterDisplayName: 'Anouk Jansen',
    submissionDate: '2025-05-14T18:30:00Z', files: [],
  },
  {
    uuid: 'c4d5e6f7-0819-4a2b-8c3d-4e5f6a7b8c45', displayId: 21, subject: 'Typo in the cancel dialog',
    description: 'It says "Cancle the order".', status: 'Closed', priority: { label: 'Low', value: 1 }, issueType: 'Bug',
    page: 'Sales.CancelRequest_Popup', pageName: 'Cancel the order', activeUserRoles: 'SalesRep', environmentURL: ENVIRONMENT,
    submitterDisplayName: 'Mila de Vries', submitterEmail: 'mila.devries@orderdesk.example.com',
    submissionDate: '2025-04-28T10:10:00Z', closedDate: '2025-05-06T08:00:00Z', storyId: 'S-115', storyUrl: `${STORY_URL}/S-115`, files: [],
  },
  {
    uuid: 'e1f2a3b4-c5d6-4e7f-8a9b-0c1d2e3f4a56', displayId: 22, subject: 'Dashboard takes long to load',
    description: 'About ten seconds before the charts appear.', status: 'Inbox', issueType: 'Performance',
    page: 'Reporting.Dashboard', pageName: 'Sales per month', activeUserRoles: 'Manager', environmentURL: ENVIRONMENT,
    submissionDate: '2025-05-15T08:20:00Z', files: [],
  },
];

export const feedbackFiles = {
  '3f6b2c1e-8a4d-4f0b-9c2e-1d7a5b6c8e01': {
    'browser-console.txt': '[2025-05-12 09:13:58] INFO  Client: opening Sales.Order_NewEdit\n[2025-05-12 09:14:02] WARN  Client: microflow Sales.ACT_Order_Cancel returned without a message\n',
  },
  '9a0c7d42-1e5f-4b3a-8d6c-2f4e6a8b0c12': {
    'prices.csv': 'order;line;product;unit price;discount;total\n1042;1;BK-2041;549.00;10%;494.10\n1042;2;HL-0007;29.95;10%;26.96\n',
  },
};
