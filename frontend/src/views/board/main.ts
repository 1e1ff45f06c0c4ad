// The board view: the app's stories by status and sprint level, and its epics, in the Mendix
// Portal, with the details of a story or an epic and the forms for new ones.
import { startBoard } from './start';

startBoard();
